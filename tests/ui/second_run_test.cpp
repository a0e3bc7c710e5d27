// What a user meets after the README's first run: File > New Simulation and
// a second run over a longer period, with its downloads, Pause and Stop.
#include <algorithm>
#include <filesystem>

#include "first_run_fixture.h"
#include "market_data/database_connection.h"
#include "market_data/missing_days_table.h"

namespace {

std::string Caption(ui::frmMain& w) { return w.Label("lblCurrStock", 1)->text().toStdString(); }
std::string Status(ui::frmMain& w) { return w.Label("lblStatus", 0)->text().toStdString(); }
// The days of a symbol stored after the first run's period.
std::string LaterDays(const std::string& symbol) {
  return "SELECT COUNT(*) FROM [" + symbol + "] WHERE DamnDate > #6/28/2019#";
}

}  // namespace

TEST_F(FirstRunTest, NewSimulationKeepsUpdateDataOnlineAndARunOnStaleHistorySaysSo) {
  ui::frmMain& w = ReadmesFirstRun();
  w.Menu("mnuNewSimulation")->trigger();
  EXPECT_EQ(w.Check("chkUpdateData")->Value(), 1);  // it follows the connection
  SetSecondRun(w, "AAPL ; IBM", "second");
  w.cmdSimulate_Click();
  EXPECT_EQ(Caption(w), "Processing Complete");
  EXPECT_NE(Scalar("SELECT COUNT(*) FROM [sim_second] WHERE AcquireDate > #1/1/2020#"), "0");

  // Update Data switched off by the user: a run past the stored days, over a
  // day a download left out, says so once.
  SharedConnection().Execute("DELETE FROM [MSFT] WHERE DamnDate = #5/15/2019#");
  const rt::Date left = *rt::Date::FromParts(2019, 5, 15);
  SettleMissingDays(SharedConnection(), "MSFT", left - 1, left + 1, {left});
  w.Menu("mnuNewSimulation")->trigger();
  w.Check("chkUpdateData")->SetValue(0);
  SetSecondRun(w, "MSFT ; XOM", "stale");
  scripted->AnswerMsgBox(user::kAnswerOK,
                         "The period runs to 11/16/2020, but the stored history of 2 symbols ends on 6/28/2019");
  w.cmdSimulate_Click();
  EXPECT_EQ(Caption(w), "Processing Complete");
  EXPECT_EQ(w.Label("Label1", 4)->text().toStdString(),
            "Results incomplete: the stored history of 2 symbols ends on 6/28/2019; 1 day of the stored history "
            "of MSFT is missing (5/15/2019).");
}

// The first run of the simulation over its old winners removes them first.
TEST_F(FirstRunTest, APauseDuringADownloadSaysAtOnceWhatItWaitsFor) {
  ui::frmMain& w = ReadmesFirstRun();
  for (const auto& [symbol, pausing] :
       {std::pair<std::string, std::string>{"^DJI", "Pausing after the indices…"}, {"AAPL", "Pausing after AAPL…"}}) {
    std::string shown;
    scripted->OnDoEvents([&](int) {
      if (shown.empty() && Status(w) == "Updating --" + symbol + "--") {
        w.cmdPauseSim_Click();
        shown = Caption(w);
      }
    });
    SetSecondRun(w, "AAPL ; IBM", "");  // the README's simulation; the next ">" resumes the paused run
    w.cmdSimulate_Click();
    EXPECT_EQ(shown, pausing);
    EXPECT_EQ(Caption(w), "Processing Paused") << symbol;
  }
  scripted->OnDoEvents(nullptr);
}

TEST_F(FirstRunTest, ALongDownloadFillsTheProgressBarWhileTheStatusSaysUpdating) {
  ui::frmMain& w = ReadmesFirstRun();
  w.Menu("mnuNewSimulation")->trigger();
  int mostShown = 0;  // percent of the bar while AAPL's history pages in
  scripted->OnDoEvents([&](int) {
    if (Status(w) == "Updating --AAPL--")
      mostShown = std::max(mostShown, 100 * w.pbProgress->value() / std::max(1, w.pbProgress->maximum()));
  });
  SetSecondRun(w, "AAPL", "second");
  w.cmdSimulate_Click();
  scripted->OnDoEvents(nullptr);
  EXPECT_GT(mostShown, 0);
  EXPECT_LT(mostShown, 100);  // its second page was still to come
}

TEST_F(FirstRunTest, AnIndexTheServiceHasNoHistoryOfIsNamedWithTheReasonWhileConnected) {
  ui::frmMain& w = ReadmesFirstRun();
  const std::filesystem::path data = home.File("data without DJI");
  std::filesystem::copy(KESTROVANE_DATA_DIR, data);
  std::filesystem::remove(data / "^DJI.csv");
  service.reset();
  service = std::make_unique<testsupport::QuoteServiceProcess>(data);
  SharedConnection().Execute("DROP TABLE [^DJI]");

  w.Menu("mnuNewSimulation")->trigger();
  SetSecondRun(w, "AAPL", "second");
  // The failed download of ^DJI explains the shortage, and comes first.
  scripted->AnswerMsgBox(user::kAnswerOK, "The quote history of these symbols could not be updated:\r\n^DJI - the "
                                          "quote service holds none from ");
  w.cmdSimulate_Click();
  EXPECT_EQ(scripted->MessageTexts().back().find("Connect to Internet"), std::string::npos);
}

TEST_F(FirstRunTest, NewSimulationClearsThePreviousSimulationsFigures) {
  ui::frmMain& w = ReadmesFirstRun();
  ASSERT_NE(w.Label("lblResult", 15)->text(), "0");
  w.Menu("mnuNewSimulation")->trigger();
  for (const auto& [label, text] : {std::pair<int, const char*>{22, "0--0"},
                                    {13, "0--0"},
                                    {26, "0"},
                                    {7, "0--0"},
                                    {2, "0--0"},
                                    {4, "0"},
                                    {15, "0"},
                                    {3, "0"},
                                    {11, "0"}})
    EXPECT_EQ(w.Label("lblResult", label)->text().toStdString(), text) << label;
  EXPECT_EQ(Caption(w), "");
}

// Stop pressed while a Pause waits for a download: the download ends, the
// next index is not fetched, and the run ends stopped, not paused.
TEST_F(FirstRunTest, StopAfterAPendingPauseEndsTheDownloadAndTheRunStopped) {
  ui::frmMain& w = ReadmesFirstRun();
  for (const auto& [symbol, notFetched] : {std::pair<std::string, std::string>{"^DJI", "^IXIC"}, {"AAPL", "IBM"}}) {
    w.Menu("mnuNewSimulation")->trigger();
    int pressed = 0;
    scripted->OnDoEvents([&](int) {
      if (pressed == 0 && Status(w) == "Updating --" + symbol + "--") {
        ++pressed;
        w.cmdPauseSim_Click();
      } else if (pressed == 1) {
        ++pressed;
        scripted->AnswerMsgBox(user::kAnswerYes, "Do you wish to stop this process before it completes?");
        w.cmdStopSim_Click();
      }
    });
    SetSecondRun(w, "AAPL ; IBM", "stopped" + symbol.substr(symbol[0] == '^'));
    w.cmdSimulate_Click();
    scripted->OnDoEvents(nullptr);
    EXPECT_EQ(pressed, 2) << symbol;
    EXPECT_EQ(Caption(w), "Processing Stopped") << symbol;
    EXPECT_FALSE(w.SelectRunPaused()) << symbol;
    EXPECT_EQ(Status(w), "Connected to Internet") << symbol;
    EXPECT_EQ(Scalar(LaterDays(symbol)), "0");  // the download cut short keeps nothing
    EXPECT_EQ(Scalar(LaterDays(notFetched)), "0");
  }
}
