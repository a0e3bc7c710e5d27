/*
 * Turns a portfolio replay and a finished simulation table into tab-separated report files in the
 * application folder. Whole reports (the all-stocks and per-day headers, and the symbol summary)
 * go through WriteReportFile, which appends every line to a ReportReplacement and then commits it.
 * During a replay, the engine's replayLogs_ points at the logs a ReplayReports owns.
 * OuputAllStocksReport and OutputPerDayReport open a ReportAddition on first use and append to it,
 * and ReplayReports::Finish commits both. The all-stocks log stops after its first failure and
 * shows it once, while errors of the per-day log reach the caller.
 */
#include "simulation/engine_reports.h"

#include "market_data/cls_research.h"
#include "market_data/database_connection.h"
#include "market_data/run_parameters.h"
#include "platform/db/recordset.h"
#include "platform/db/sql_text.h"
#include "platform/runtime/app_folder.h"
#include "platform/runtime/error.h"
#include "platform/runtime/number_text.h"
#include "platform/runtime/rounding.h"
#include "platform/user/user_services.h"

namespace simulation {
namespace {

// The columns after the first, shared by both replay logs.
constexpr const char* kLogHeaderTail =
    "Symbol\tPosition\tBought Date\tAmount Purchased\tShares\tPercent MA\tAcquire Price\tTarget Price\t"
    "Release Date\tRelease Price\tGainLoss\tVolume\tMarket\tVol Change\tPrice Change\tMACD";

std::string Rounded(double value, int places) { return rt::FormatNumber(rt::Round(value, places)); }

// Fields 5 to 14 of a position line: amount to market.
std::vector<std::string> AmountToMarket(const PortfolioSlot& s) {
  // Ten fields in header order, Amount Purchased through Market. The amount and the shares are
  // rounded to whole numbers, and the volume is written as an integer.
  return {Rounded(s.dblAmount, 0),       Rounded(SharesBought(s), 0),
          Rounded(s.dblPercentMA, 1),    Rounded(s.dblAcquirePrice, 2),
          Rounded(s.dblTargetPrice, 2),  rt::FormatDate(s.datReleaseDate),
          Rounded(s.dblReleasePrice, 2), Rounded(s.dblGainLoss, 1),
          std::to_string(s.lngVolume),   s.strMarket};
}

}  // namespace

// A tab goes before each field but the first, so {"a", "", "b"} gives "a\t\tb" and an empty vector
// gives "".
std::string JoinCells(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) line += '\t';
    line += fields[i];
  }
  return line;
}

// A linear search by symbol, so each symbol keeps one entry, in the order it was first added.
void SymbolSummary::Add(const std::string& symbol, const std::string& positioning, double gainLoss) {
  SymbolTotals* entry = nullptr;
  for (SymbolTotals& e : entries_) {
    if (e.symbol == symbol) {
      entry = &e;
      break;
    }
  }
  if (entry) {
    entry->gainLoss += gainLoss;
  } else {
    // entries_.back() needs at least one entry. A last entry with an empty symbol is filled in
    // place rather than followed by a new one.
    if (!entries_.back().symbol.empty()) entries_.emplace_back();
    entry = &entries_.back();
    entry->symbol = symbol;
    entry->gainLoss = gainLoss;
  }
  entry->total += 1;
  // Any positioning other than exactly "LONG" counts as a short. Example: Add("X", "LONG", 5) then
  // Add("X", "SHORT", -2) leaves total 2, longs 1, shorts 1 and gainLoss 3.
  if (positioning == "LONG") entry->longs += 1;
  else entry->shorts += 1;
}

std::vector<std::string> SimulationSummaryLines(const SymbolSummary& summary) {
  // A blank line, then the header, then one row per entry in the order the entries hold them.
  std::vector<std::string> lines{"", "Symbol\tLong\tShort\tTotal\tGainLoss"};
  for (const SymbolTotals& e : summary.Entries())
    lines.push_back(JoinCells({e.symbol, std::to_string(e.longs), std::to_string(e.shorts), std::to_string(e.total),
                               rt::FormatNumber(e.gainLoss)}));
  return lines;
}

std::string AllStocksReportLine(const PortfolioSlot& s) {
  // 17 fields, one per header column: four here, ten from AmountToMarket, then the three change
  // columns.
  std::vector<std::string> fields{rt::FormatDate(s.datAcquireDate), s.strSymbol, s.strPositioning,
                                  rt::FormatDate(s.datBoughtDate)};
  for (std::string& f : AmountToMarket(s)) fields.push_back(std::move(f));
  fields.push_back(Rounded(s.dblVolumeChange, 2));
  fields.push_back(Rounded(s.dblPriceChange, 2));
  fields.push_back(Rounded(s.dblMACD, 2));
  return JoinCells(fields);
}

std::string PerDayReportLine(rt::Date day, const PortfolioSlot& s) {
  // The fourth column is headed "Bought Date" but has always held the acquire
  // date; spreadsheets built on the file expect it there.
  std::vector<std::string> fields{rt::FormatDate(day), s.strSymbol, s.strPositioning, rt::FormatDate(s.datAcquireDate)};
  // Only fourteen fields, so the Vol Change, Price Change and MACD columns of each per-day row
  // stay empty.
  for (std::string& f : AmountToMarket(s)) fields.push_back(std::move(f));
  return JoinCells(fields);
}

void CreateAllStocksReport() {
  WriteReportFile(kAllStocksReportFile, {"", std::string("Acquire Date\t") + kLogHeaderTail});
}

void CreatePerDayReport() { WriteReportFile(kPerDayReportFile, {"", std::string("Date\t") + kLogHeaderTail}); }

// Commit comes after every line is appended. An Append that throws skips the commit, and the error
// reaches the caller.
void WriteReportFile(const std::string& location, const std::vector<std::string>& lines) {
  ReportReplacement report(rt::AppPath(location));
  report.Append(lines);
  report.Commit();
}

}  // namespace simulation

// ----- the engine's members -----

std::string clsResearch::CreateSimulationSummary() {
  // The pointer is set back to the default on both the return path and the catch path.
  user::User().SetPointer(user::kPointerHourglass);
  try {
    // Held in the engine's rsResearch_ and reset before the report is written, and on failure too.
    rsResearch_ = std::make_unique<db::Recordset>();
    *rsResearch_ = SharedConnection().OpenRecordset("SELECT [AcquireDate], [Symbol], [Positioning], [GainLoss] from [" +
                                                    db::SqlName(Parms().strSimTable) + "]");
    simulation::SymbolSummary summary;
    for (; !rsResearch_->Eof(); rsResearch_->MoveNext()) {
      const db::Value& gainLoss = rsResearch_->Field("GainLoss");
      // Only rows with a GainLoss count toward the summary.
      if (gainLoss.IsNull()) continue;  // not traded
      summary.Add(rsResearch_->Field("Symbol").ToText(), rsResearch_->Field("Positioning").ToText(),
                  gainLoss.ToDouble());
    }
    rsResearch_.reset();
    simulation::WriteReportFile(simulation::kPortfolioSummaryFile, simulation::SimulationSummaryLines(summary));
    user::User().SetPointer(user::kPointerDefault);
    // The path of the written file. A failure returns "" instead, after its message is shown.
    return rt::AppPath(simulation::kPortfolioSummaryFile).string();
  } catch (const std::exception& failure) {
    rsResearch_.reset();
    user::User().SetPointer(user::kPointerDefault);
    // A file that could not be written says so; the table or the Reports
    // folder missing means the simulation is not ready for the report.
    const auto* error = dynamic_cast<const rt::Error*>(&failure);
    if (error && error->Number() == rt::kErrPathFileAccess) user::MsgBox(error->Description());
    else
      user::MsgBox(
          "This Report cannot be run now. Ensure you have run a simulation and created a portfolio from the results.");
    return "";
  }
}

void clsResearch::OuputAllStocksReport(size_t k) {
  // replayLogs_ is set only while a ReplayReports lives, so this must be called inside a replay.
  simulation::ReplayLogs& logs = *replayLogs_;
  // After a failure, every later call returns here at once.
  if (logs.allStocksFailed) return;
  try {
    if (k >= udtPortfolio.size()) rt::RaiseSubscript();
    // The addition is opened with the first line written, so a replay that logs nothing opens no
    // ReportAddition.
    if (!logs.allStocks)
      logs.allStocks = std::make_unique<simulation::ReportAddition>(rt::AppPath(simulation::kAllStocksReportFile));
    logs.allStocks->Append({simulation::AllStocksReportLine(udtPortfolio[k])});
  } catch (const std::exception& e) {
    // Every later line would fail alike: the log stays as it was, told once.
    logs.allStocksFailed = true;
    logs.allStocks.reset();
    user::MsgBox(e.what());
  }
}

void clsResearch::OutputPerDayReport(rt::Date D) {
  // Even a day with no held slot adds its empty line. Errors are not caught here and reach the
  // caller.
  std::vector<std::string> lines{""};  // an empty line opens each day's block
  for (const PortfolioSlot& slot : udtPortfolio)
    if (HeldOnDay(slot, D)) lines.push_back(simulation::PerDayReportLine(D, slot));
  std::unique_ptr<simulation::ReportAddition>& log = replayLogs_->perDay;
  if (!log) log = std::make_unique<simulation::ReportAddition>(rt::AppPath(simulation::kPerDayReportFile));
  log->Append(lines);
}

clsResearch::ReplayReports::ReplayReports(clsResearch& engine)
    : engine_(engine), logs_(std::make_unique<simulation::ReplayLogs>()) {
  // The engine reaches the logs through this pointer. The destructor clears it, so the pointer
  // never outlives the logs.
  engine_.replayLogs_ = logs_.get();
}

clsResearch::ReplayReports::~ReplayReports() { engine_.replayLogs_ = nullptr; }

void clsResearch::ReplayReports::Finish() {
  // Moved out, so a second Finish, as SimResults makes after ReplayDays' own, finds nothing to
  // commit.
  if (const std::unique_ptr<simulation::ReportAddition> allStocks = std::move(logs_->allStocks)) {
    try {
      allStocks->Commit();
    } catch (const std::exception& e) {
      // A failed commit of the all-stocks log is shown but does not stop the per-day commit.
      user::MsgBox(e.what());
    }
  }
  // Its errors go to the caller, as its lines' do.
  if (const std::unique_ptr<simulation::ReportAddition> perDay = std::move(logs_->perDay)) perDay->Commit();
}
