// Start-up: the Internet question, the load, the windows, the tutorial notice.
#include "ui/startup.h"

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>
#include <utility>

#include "platform/db/connection.h"
#include "platform/inet/service_addresses.h"
#include "platform/registry/registry_access.h"
#include "support/crash_trial.h"
#include "support/quote_service_process.h"
#include "support/write_faults.h"
#include "ui/resources.h"
#include "window_fixture.h"

namespace {

// Registry key under which the tutorial notice's "TUT" flag lives; the tests seed it with "0" or "
// 1 " to steer whether the notice comes.
constexpr const char* kTutorialKey = "Software\\Q_ZOLT\\";

// Reads the flag straight from the registry, so a test checks what the window wrote, not what it
// shows.
std::string TutorialFlag() { return registry::GetRegSetting(registry::lngRegRoot, kTutorialKey, "TUT"); }

// The program started in a process of its own on the folder and up: its
// process id, or -1 when it did not come up.
pid_t StartFirstProgram(const std::filesystem::path& folder) {
  // Runs the crash-trial child with "start" on the folder; the child makes a file named "started"
  // there once it holds the folder.
  const pid_t first = testsupport::StartTrialChild(KESTROVANE_CRASH_TRIAL_CHILD, "start", folder);
  // Polls every 10 ms, at most 6000 times (about a minute), so a slow start still counts if the
  // marker appears in time.
  for (int wait = 0; wait < 6000 && !std::filesystem::exists(folder / "started"); ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Tested again after the loop because the loop also ends on timeout; only the marker shows the
  // child came up.
  if (std::filesystem::exists(folder / "started")) return first;
  ::kill(first, SIGKILL);
  ::waitpid(first, nullptr, 0);
  // A child that never signalled has been killed and reaped by here, so no leftover process holds
  // the folder for later tests.
  return -1;
}

// SIGKILL gives the program no chance to tidy up; the tests then start again on what it left
// behind, and waitpid makes sure it is gone first.
void Kill(pid_t program) {
  ::kill(program, SIGKILL);  // its locks go with it
  ::waitpid(program, nullptr, 0);
}

// Kills the program when the test ends on a failure before it did.
struct KilledAtEnd {
  // A reference, so a test can hand the pid to an explicit Kill through std::exchange and leave
  // -1, which the destructor then skips.
  pid_t& program;
  ~KilledAtEnd() {
    // Only a positive pid is killed: kill with -1 would signal every process the caller may
    // signal.
    if (program > 0) Kill(std::exchange(program, -1));
  }
};

}  // namespace

TEST_F(WindowTest, AnsweringNoStartsOffline) {
  // Answers are queued in the order start-up asks: the Internet question, then the two messages
  // about the simulation and properties files.
  scripted->AnswerMsgBox(user::kAnswerNo, "Would you like to use an active Internet Connection?");
  scripted->AnswerMsgBox(user::kAnswerOK, ui::kNotSimulationFileMessage);
  scripted->AnswerMsgBox(user::kAnswerOK, ui::kNotPropertiesFileMessage);
  window = ui::StartUp({-1});
  ASSERT_NE(window, nullptr);
  // A dialog handler that returns 1 at once, so the tutorial never blocks the test.
  window->showTutorialModally = [](ui::frmTutorial&) { return 1; };
  // The first prompt is the Internet question, checked for its Yes/No question style and its
  // title.
  EXPECT_EQ(scripted->Prompts().front().style, user::kYesNo | user::kQuestion);
  EXPECT_EQ(scripted->Prompts().front().title, "Kestrovane");
  EXPECT_FALSE(Parms().blnUseInternet);
  EXPECT_EQ(window->Label("lblStatus", 0)->text(), "Not Connected to Internet");
  EXPECT_FALSE(window->Menu("mnuUseInternet")->isChecked());
  EXPECT_EQ(window->Check("chkUpdateData")->Value(), 0);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(ui::ResultsWindow().isVisible());
  // The results window must lie wholly inside the screen's available area.
  EXPECT_TRUE(window->screen()->availableGeometry().contains(ui::ResultsWindow().frameGeometry()));
  EXPECT_NE(window->objResearch, nullptr);
  EXPECT_TRUE(Parms().strSimTable.empty());
  EXPECT_EQ(window->tabResearch->currentIndex(), 0);
}

TEST_F(WindowTest, ASecondProgramOnTheFolderIsRefusedUntilTheFirstIsKilled) {
  const pid_t first = StartFirstProgram(home.Path());
  ASSERT_GT(first, 0) << "the first program did not start";
  // Only one answer is queued: the second start must stop at the in-use message before asking
  // anything else.
  scripted->AnswerMsgBox(user::kAnswerOK, "The application folder " + home.Path().string() + " is in use");
  std::unique_ptr<ui::frmMain> second;
  // Refusal comes back as a null window, not as an exception.
  EXPECT_NO_THROW(second = ui::StartUp({-1}));
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(scripted->Prompts().size(), 1u);  // not even the Internet question

  // With the first program killed, its hold on the folder goes with it and the same StartUp comes
  // up.
  Kill(first);
  scripted->AnswerMsgBox(user::kAnswerNo, "Would you like to use an active Internet Connection?");
  scripted->AnswerMsgBox(user::kAnswerOK, ui::kNotSimulationFileMessage);
  scripted->AnswerMsgBox(user::kAnswerOK, ui::kNotPropertiesFileMessage);
  window = ui::StartUp({-1});
  EXPECT_NE(window, nullptr);
}

// Two application folders whose options reach one database file, by its path
// or by another name of the same file, also once a backup was restored over
// the path under the first program; once it is killed, the restored file
// opens whole.
TEST_F(WindowTest, ASecondProgramOnAnotherFolderIsRefusedTheDatabaseUntilTheFirstIsKilled) {
  const std::filesystem::path database = home.File("shared.db");
  const std::filesystem::path firstFolder = home.File("first");
  std::filesystem::create_directories(firstFolder);
  // The first program's options point its database at shared.db.
  testsupport::WriteFileBytes(firstFolder / "PROPERTIES", "txtSimOption(32)=" + database.string() + "\r\n");
  pid_t first = StartFirstProgram(firstFolder);
  // Declared before the ASSERT so a failed start or an early return still kills the child.
  const KilledAtEnd killed{first};
  ASSERT_GT(first, 0) << "the first program did not start";
  // Two more names for the same file, so the refusal must follow the file, not the path's text.
  std::filesystem::create_hard_link(database, home.File("hard-linked.db"));
  std::filesystem::create_symlink(database, home.File("symlinked.db"));
  {
    db::Connection asTheFirstWrites;  // into its journal, which its kill leaves
    asTheFirstWrites.Open(database);
    asTheFirstWrites.Execute("CREATE TABLE [Written] ([x] INTEGER)");
  }
  // The backup replaces the path while the first program runs, so the path now names a file other
  // than the one it opened; the refusal must still hold.
  std::filesystem::rename(home.NewDatabase("backup.db"), database);

  for (const char* reached : {"shared.db", "hard-linked.db", "symlinked.db"}) {
    SCOPED_TRACE(reached);
    // Each pass points this folder's options at one of the three names.
    testsupport::WriteFileBytes(home.File("PROPERTIES"), "txtSimOption(32)=" + home.File(reached).string() + "\r\n");
    scripted->AnswerMsgBox(user::kAnswerNo, "Would you like to use an active Internet Connection?");
    scripted->AnswerMsgBox(user::kAnswerOK, ui::kNotSimulationFileMessage);
    // Only what the user can do: the Options page of the location is disabled.
    const std::string inUse = "The database could not be opened: " + home.File(reached).string() +
                              " is in use by another Kestrovane program. Close that program first.";
    scripted->AnswerMsgBox(user::kAnswerOK, inUse);
    // The previous pass's window is dropped before the next StartUp.
    window.reset();
    window = ui::StartUp({-1});
    ASSERT_NE(window, nullptr);
    // The window still comes up, but the last message ends with the in-use sentence and the engine
    // has no database.
    EXPECT_TRUE(scripted->MessageTexts().back().ends_with(inUse));
    EXPECT_FALSE(window->objResearch->TestDatabase());
  }

  // The exchange leaves -1, so KilledAtEnd does not kill a second time.
  Kill(std::exchange(first, -1));
  scripted->AnswerMsgBox(user::kAnswerOK, ui::kNotSimulationFileMessage);
  // New Simulation reopens the database without a restart.
  window->Menu("mnuNewSimulation")->trigger();
  EXPECT_TRUE(window->objResearch->TestDatabase());
  // The restored backup is whole: sqlite_master holds nothing, so the Written table from the
  // killed program's journal did not reach it.
  EXPECT_EQ(window->objResearch->QueryDB("SELECT COUNT(*) FROM sqlite_master"), "0");
}

TEST_F(WindowTest, TheLoadSetsThePeriodToEndYesterday) {
  ui::frmMain& w = LoadedWindow();
  rt::Date end = w.Picker("dteSimDate", 1)->Value();
  rt::Date start = w.Picker("dteSimDate", 0)->Value();
  EXPECT_LT(end, rt::Today());
  // The end lies from yesterday down to four days back, and never on weekday 1 or 7.
  EXPECT_GE(end, rt::Today() - 4);
  EXPECT_NE(end.Weekday(), 1);
  EXPECT_NE(end.Weekday(), 7);
  // The start lies 150 to 153 days before the end; an end on day N gives a start from N-153 to
  // N-150.
  EXPECT_LE(start, end - 150);
  EXPECT_GE(start, end - 153);
  EXPECT_EQ(w.Options().cmbPick(0)->count(), 20);
  EXPECT_EQ(w.Combo("cboTypeOfPurchase")->currentIndex(), -1);
  EXPECT_EQ(w.Combo("cboInitialStop")->currentText(), "Previous Day's Low/High");
  // The help box starts with resource string 101.
  EXPECT_EQ(w.txtHelp->toPlainText().toStdString(), ui::LoadResString(101));
}

TEST_F(WindowTest, TheTutorialNoticeComesOnceAndRemembersTheChoice) {
  ui::frmMain& w = NewWindow();
  int shown = 0;
  // The handler ticks the box and presses OK before returning what the dialog reports.
  w.showTutorialModally = [&shown](ui::frmTutorial& tutorial) {
    ++shown;
    tutorial.chkNoMore->setChecked(true);
    tutorial.cmdOK_Click();
    return tutorial.ShowMessage();
  };
  // Two activations show the notice once, and the ticked box with OK stores "1".
  w.Form_Activate();
  w.Form_Activate();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(TutorialFlag(), "1");

  // Closed without OK: "0", and the notice comes again at the next start.
  NewWindow().showTutorialModally = [&shown](ui::frmTutorial& tutorial) {
    // This handler ticks the box but never presses OK, so the choice is not kept.
    ++shown;
    tutorial.chkNoMore->setChecked(true);
    return tutorial.ShowMessage();
  };
  // Reset to "0" after the window is made, so the earlier "1" does not keep this notice away.
  registry::SaveRegSetting(registry::lngRegRoot, kTutorialKey, "TUT", "0");
  window->Form_Activate();
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(TutorialFlag(), "0");
}

TEST_F(WindowTest, ATrimmedOneKeepsTheTutorialAway) {
  // The flag is trimmed when read, so " 1 " counts as "1".
  registry::SaveRegSetting(registry::lngRegRoot, kTutorialKey, "TUT", " 1 ");
  NewWindow().Form_Activate();
  EXPECT_EQ(tutorialShown, 0);
}

TEST_F(WindowTest, AnsweringYesWithoutAConnectionStartsOffline) {
  // While this object lives, the connection test fails.
  testsupport::UnreachableService unreachable;
  scripted->AnswerMsgBox(user::kAnswerYes, "Would you like to use an active Internet Connection?");
  scripted->AnswerMsgBox(user::kAnswerOK, ui::kNotSimulationFileMessage);
  scripted->AnswerMsgBox(user::kAnswerOK, ui::kNotPropertiesFileMessage);
  // After Yes, the failed test adds a fourth message.
  scripted->AnswerMsgBox(user::kAnswerOK, "No Internet Connection Detected.");
  window = ui::StartUp({-1});
  ASSERT_NE(window, nullptr);
  window->showTutorialModally = [](ui::frmTutorial&) { return 1; };
  EXPECT_FALSE(Parms().blnUseInternet);
  EXPECT_EQ(window->Label("lblStatus", 0)->text(), "Not Connected to Internet");
  // Red status text when offline; online it is dark green.
  EXPECT_EQ(window->Label("lblStatus", 0)->palette().color(QPalette::WindowText), QColor(192, 0, 0));
  // The item stays enabled so the user can try again later.
  EXPECT_TRUE(window->Menu("mnuUseInternet")->isEnabled());
  EXPECT_FALSE(window->Menu("mnuUseInternet")->isChecked());
  EXPECT_EQ(window->Check("chkUpdateData")->Value(), 0);
}

TEST_F(WindowTest, AnsweringYesWithTheServiceStartsOnline) {
  testsupport::QuoteServiceProcess service;
  scripted->AnswerMsgBox(user::kAnswerYes, "Would you like to use an active Internet Connection?");
  scripted->AnswerMsgBox(user::kAnswerOK, ui::kNotSimulationFileMessage);
  scripted->AnswerMsgBox(user::kAnswerOK, ui::kNotPropertiesFileMessage);
  window = ui::StartUp({-1});
  ASSERT_NE(window, nullptr);
  window->showTutorialModally = [](ui::frmTutorial&) { return 1; };
  EXPECT_TRUE(Parms().blnUseInternet);
  EXPECT_EQ(window->Label("lblStatus", 0)->text(), "Connected to Internet");
  EXPECT_EQ(window->Label("lblStatus", 0)->palette().color(QPalette::WindowText), QColor(0, 64, 0));
  EXPECT_TRUE(window->Menu("mnuUseInternet")->isChecked());
  EXPECT_EQ(window->Check("chkUpdateData")->Value(), 1);

  // The Internet item: off at once with the warning, on again with a test.
  const char* warning = "You are not connected to the Internet, no data can be pulled.";
  // Turning the item off shows the warning at once; turning it on again runs a test against the
  // running service and queues no message.
  scripted->AnswerMsgBox(user::kAnswerOK, warning);
  window->Menu("mnuUseInternet")->trigger();
  EXPECT_FALSE(Parms().blnUseInternet);
  EXPECT_EQ(window->Check("chkUpdateData")->Value(), 0);
  window->Menu("mnuUseInternet")->trigger();
  EXPECT_TRUE(Parms().blnUseInternet);
  EXPECT_EQ(window->Label("lblStatus", 0)->text(), "Connected to Internet");
}

TEST_F(WindowTest, TheInternetItemStaysCheckedAfterAFailedTest) {
  testsupport::UnreachableService unreachable;
  ui::frmMain& w = LoadedWindow();
  scripted->AnswerMsgBox(user::kAnswerOK, "No Internet Connection Detected.");
  // A failed test from the menu shows two messages: the detection failure, then the not-connected
  // warning.
  scripted->AnswerMsgBox(user::kAnswerOK, "You are not connected to the Internet");
  w.Menu("mnuUseInternet")->trigger();
  // The item stays checked although the flag is off.
  EXPECT_TRUE(w.Menu("mnuUseInternet")->isChecked());
  EXPECT_FALSE(Parms().blnUseInternet);
  EXPECT_EQ(w.Label("lblStatus", 0)->text(), "Not Connected to Internet");
  EXPECT_EQ(user::User().Pointer(), user::kPointerDefault);
}

TEST_F(WindowTest, ADatabaseThatCannotBeOpenedIsReportedOnceWithItsCause) {
  std::filesystem::path truncated = home.File("truncated.db");
  {
    db::CreateDatabaseFile(truncated);
    db::Connection cn;
    cn.Open(truncated);
    cn.Execute("CREATE TABLE [Rows] ([Text] TEXT)");
    for (int n = 0; n < 200; ++n) cn.Execute("INSERT INTO [Rows] VALUES ('" + std::string(500, 'x') + "')");
  }
  // 200 rows of 500 characters make about 100,000 bytes of text; the file is cut to 5000 bytes.
  std::filesystem::resize_file(truncated, 5000);
  testsupport::WriteFileBytes(home.File("text.db"), "not a database");
  // A writable database in a folder where its working files cannot be made.
  const std::filesystem::path readOnlyFolder = home.File("read-only");
  std::filesystem::create_directories(readOnlyFolder);
  db::CreateDatabaseFile(readOnlyFolder / "x.db");
  // Removing owner write from the folder leaves x.db writable but stops files being made beside
  // it.
  std::filesystem::permissions(readOnlyFolder, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  const testsupport::PermissionsEnforced enforced;
  const std::pair<std::string, std::string> cases[] = {
      {truncated.string(), "Unrecognized database format"},
      {home.File("text.db").string(), "Unrecognized database format"},
      {home.File("no folder/x.db").string(), "Could not open the database file"},  // cannot be created
      {(readOnlyFolder / "x.db").string(), "The folder '" + readOnlyFolder.string() + "' that holds the database file"},
  };
  for (const auto& [location, cause] : cases) {
    // Each case points the database option at one location and loads a fresh window.
    testsupport::WriteFileBytes(ui::PropertiesFilePath(), "txtSimOption(32)=" + location + "\r\n");
    ui::frmMain& w = NewWindow();
    scripted->AnswerMsgBox(user::kAnswerOK, ui::kNotSimulationFileMessage);
    scripted->AnswerMsgBox(user::kAnswerOK, "Database Does Not Exist or Incorrect Database in Use.\r\n\r\n"
                                            "The database could not be opened: " +
                                                cause);
    w.Form_Load();
    // Every queued answer was used, so the error was shown once, and the prompt names the
    // location.
    EXPECT_EQ(scripted->PendingAnswers(), 0u) << location;
    EXPECT_NE(scripted->Prompts().back().text.find(location), std::string::npos) << location;
    // Each case starts from a new window.
    window.reset();
  }
  // Owner write on the folder is given back after the cases.
  std::filesystem::permissions(readOnlyFolder, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
}

TEST_F(WindowTest, AnUnusableDatabaseIsReportedAndTheWindowStillComesUp) {
  // A path inside a folder that does not exist.
  testsupport::WriteFileBytes(ui::PropertiesFilePath(), "txtSimOption(32)=/nonexistent/folder/x.db\r\n");
  ui::frmMain& w = NewWindow();
  scripted->AnswerMsgBox(user::kAnswerOK, ui::kNotSimulationFileMessage);
  scripted->AnswerMsgBox(user::kAnswerOK, "Database Does Not Exist or Incorrect Database in Use.");
  w.Form_Load();
  // The engine exists and Simulate stays enabled even without a usable database.
  EXPECT_NE(w.objResearch, nullptr);
  EXPECT_TRUE(w.cmdSimulate->isEnabled());
}
