// Compact and Repair DB on a whole market: N symbols (1,000 unless given)
// with twenty years of daily quotes each, written straight into the
// database, and the simulation tables a Select set aside; then the database
// compacted as the window's command does. Prints the database's size, the
// total time, and the longest time the window went without being served
// (between two yields, or from the start to the first and from the last to
// the end) with the step it fell in.
//
// Usage: bench_compact [N]
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "market_data/cls_research.h"
#include "market_data/database_connection.h"
#include "market_data/run_parameters.h"
#include "market_data/schema.h"
#include "platform/user/scripted_user_services.h"
#include "simulation/set_aside_tables.h"
#include "synthetic_market.h"

namespace {

// One symbol's twenty years, in one transaction.
void StoreHistory(db::Connection& cn, const std::string& symbol, bench::QuoteWalk walk) {
  namespace chrono = std::chrono;
  const std::string insert = "INSERT INTO [" + symbol +
                             "] (DamnDate, [Open], High, Low, [Close], Adj_Close, Volume) VALUES (?, ?, ?, ?, ?, ?, ?)";
  cn.BeginTrans();
  for (chrono::sys_days day = bench::kFirstQuote; day <= bench::kLastQuote; day += chrono::days{1}) {
    chrono::weekday weekday{day};
    if (weekday == chrono::Saturday || weekday == chrono::Sunday) continue;
    chrono::year_month_day date{day};
    std::vector<db::Value> row{
        db::Value(testsupport::Day(static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                                   static_cast<int>(static_cast<unsigned>(date.day()))))};
    std::istringstream cells(walk.NextDay());
    for (std::string cell; std::getline(cells, cell, ',');) row.emplace_back(std::strtod(cell.c_str(), nullptr));
    row.back() = db::Value(static_cast<int64_t>(row.back().ToDouble()));
    cn.Execute(insert, row);
  }
  cn.CommitTrans();
}

// The quotes of `count` symbols, and a winners table twice set aside.
void WriteDatabase(int count) {
  clsResearch engine;
  db::Connection& cn = SharedConnection();
  for (int k = 1; k <= count; ++k) {
    engine.CreateTable(bench::SymbolName(k));
    StoreHistory(cn, bench::SymbolName(k), bench::QuoteWalk(1000 + k, 5 + k % 95, 2e6));
  }
  for (int i = 0; i < 3; ++i) {
    engine.CreateSimulationTable("sim_bench");
    cn.Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
               "INSERT INTO [sim_bench] (AcquireDate, Symbol, Market, Positioning) "
               "SELECT date('2000-01-03', '+' || (i % 5000) || ' days'), 'S' || i, 'ny', 'LONG' FROM n");
  }
}

// The longest time without a yield, and the status line's texts at its
// start and at its end.
struct Gaps {
  bench::Clock::time_point last = bench::Clock::now();
  double longest = 0;
  std::string where;
  std::string step = "before the first yield";

  void Mark(const std::string& now) {
    const double gap = bench::Seconds(last);
    if (gap > longest) longest = gap, where = step == now ? step : step + " -> " + now;
    last = bench::Clock::now();
    step = now;
  }
};

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
  bench::ScratchFolder scratch;
  ::setenv("KESTROVANE_HOME", scratch.Path().c_str(), 1);
  Parms() = RunParameters::DesignDefaults();
  user::ScopedScriptedUser user;
  auto t = bench::Clock::now();
  WriteDatabase(count);
  std::printf("compact_symbols: %d\n", count);
  std::printf("compact_database_written: %.1f s\n", bench::Seconds(t));
  const std::filesystem::path database = ResolveDatabasePath(Parms().strDatabasePath);
  std::printf("compact_database_size: %.0f MB\n", std::filesystem::file_size(database) / 1e6);

  Gaps gaps;
  std::string status = "before the first status";
  user->OnDoEvents([&](int) { gaps.Mark(status); });
  CompactSteps steps;
  steps.beforeCopy = [&](db::Connection& connection) {
    steps.showStatus("Compacting and repairing the database: removing the old winners ...");
    simulation::RemoveTablesSetAside(connection);
  };
  // The time each step took, the steps of the check counted as one.
  std::vector<std::pair<std::string, bench::Clock::time_point>> began;
  steps.showStatus = [&](const std::string& text) {
    status = text;
    const std::string step = text.substr(0, text.find_first_of("0123456789"));
    if (began.empty() || began.back().first != step) began.emplace_back(step, bench::Clock::now());
  };
  t = gaps.last = bench::Clock::now();
  RepairDatabase(Parms().strDatabasePath, steps);
  gaps.Mark("the end");
  std::printf("compact_total: %.2f s\n", bench::Seconds(t));
  std::printf("compact_longest_gap: %.3f s (%s)\n", gaps.longest, gaps.where.c_str());
  for (size_t i = 0; i < began.size(); ++i) {
    const auto end = i + 1 < began.size() ? began[i + 1].second : gaps.last;
    std::printf("compact_step: %.2f s (%s)\n", std::chrono::duration<double>(end - began[i].second).count(),
                began[i].first.c_str());
  }
  std::printf("compact_database_size_after: %.0f MB\n", std::filesystem::file_size(database) / 1e6);
  if (!user->Prompts().empty()) std::printf("compact_message: %s\n", user->Prompts()[0].text.c_str());
  return 0;
}
