// Tools > Compact and Repair DB and Remove Empty Tables.
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <filesystem>
#include <optional>
#include <set>
#include <utility>

#include "market_data/database_connection.h"
#include "market_data/run_parameters.h"
#include "platform/runtime/program_lock.h"
#include "support/write_faults.h"
#include "window_fixture.h"

// The compacted file takes the database's place still held by this program
// (no other can open it in between), with the file's owner and group; where
// this user may not give the copy to the owner, and for a file reached by a
// hard link as well, the file is compacted in place, so that every name
// keeps the data. The old winners a Select set aside do not survive it.
TEST_F(WindowTest, CompactAndRepairReplacesTheEngineAndKeepsTheData) {
  ui::frmMain& w = LoadedWindow();
  const std::filesystem::path database = ResolveDatabasePath(Parms().strDatabasePath);
  cnDatabase->Execute("CREATE TABLE [Kept] ([Value] INTEGER)");
  const struct {
    const char* name;
    bool otherOwner, mayGiveFiles, hardLinked;
  } rows[] = {{"one name", false, true, false},
              {"owned by another user", true, true, false},
              {"owned by another user, whom this one may not give files", true, false, false},
              {"hard-linked", false, true, true}};
  int kept = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.otherOwner && ::geteuid() != 0) continue;  // only root gives a file to another user
    if (row.otherOwner) {
      ASSERT_EQ(::chown(database.c_str(), 1, 1), 0);
    }
    const std::filesystem::path link = home.File("linked.db");
    if (row.hardLinked) std::filesystem::create_hard_link(database, link);
    cnDatabase->Execute("INSERT INTO [Kept] VALUES (7)");
    kept += 7;
    ASSERT_TRUE(w.objResearch->CreateSimulationTable("sim_a"));  // the one before set aside
    struct stat owner {};
    ASSERT_EQ(::stat(database.c_str(), &owner), 0);
    std::weak_ptr<clsResearch> before = w.objResearch;
    size_t prompts = scripted->Prompts().size();
    w.blnNewSimulation = false;
    w.objResearch->StopProcess(true);

    {
      std::optional<testsupport::PermissionsEnforced> anotherUser;
      if (!row.mayGiveFiles) {
        std::filesystem::permissions(database,
                                     std::filesystem::perms::group_write | std::filesystem::perms::others_write,
                                     std::filesystem::perm_options::add);
        anotherUser.emplace(true);
      }
      w.Menu("mnuRepairDB")->trigger();
    }
    EXPECT_TRUE(before.expired());
    ASSERT_NE(w.objResearch, nullptr);
    EXPECT_FALSE(w.objResearch->StopProcess());
    EXPECT_TRUE(w.blnNewSimulation);
    EXPECT_EQ(w.objResearch->QueryDB("SELECT SUM([Value]) FROM [Kept]"), std::to_string(kept));
    EXPECT_EQ(w.objResearch->QueryDB("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE '~removed%'"), "0");
    EXPECT_TRUE(w.objResearch->TestDatabase());
    EXPECT_EQ(scripted->Prompts().size(), prompts);
    EXPECT_TRUE(rt::ProgramLock(database, rt::ProgramLock::Missing::Fail).InUse());
    EXPECT_TRUE(!row.hardLinked || std::filesystem::equivalent(database, link));
    struct stat compacted {};
    ASSERT_EQ(::stat(database.c_str(), &compacted), 0);
    EXPECT_EQ(std::make_pair(compacted.st_uid, compacted.st_gid), std::make_pair(owner.st_uid, owner.st_gid));
  }
}

// Compact serves the window as a run does: clicks queued meanwhile come in
// during its statements, while the status line says what runs, and are
// refused as during a run; none fires after it.
TEST_F(WindowTest, CompactServesTheWindowAndRefusesTheCommandsClickedMeanwhile) {
  ui::frmMain& w = LoadedWindow();
  cnDatabase->Execute("CREATE TABLE [Kept] ([Value] INTEGER)");
  cnDatabase->Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000) "
                      "INSERT INTO [Kept] SELECT i FROM n");
  w.Label("lblCurrStock", 1)->setText("Processing Complete");
  const std::pair<std::function<void()>, const char*> clicks[] = {
      {[&] { w.Menu("mnuOpenSim")->trigger(); }, "Open Simulation"},
      {[&] { w.Menu("mnuNewSimulation")->trigger(); }, "New Simulation"},
      {[&] { w.Menu("mnuRepairDB")->trigger(); }, "Compact and Repair DB"},
      {[&] { w.Button("cmdGetRange")->click(); }, "Auto-Populate Criteria"},
      {[&] { w.cmdSimulate->click(); }, nullptr}};  // disabled meanwhile
  // The status line at each click, "" with an engine in place.
  std::vector<std::string> captions;
  for (const auto& [click, refusal] : clicks) {
    QMetaObject::invokeMethod(
        &w,
        [&, click] {
          click();
          captions.push_back(w.objResearch ? "" : w.Label("lblCurrStock", 1)->text().toStdString());
        },
        Qt::QueuedConnection);
    if (refusal)
      scripted->AnswerMsgBox(user::kAnswerOK, std::string(refusal) + " cannot be used while a simulation or another");
  }
  std::set<std::string> steps;  // the status line at each yield
  scripted->OnDoEvents([&](int) {
    QCoreApplication::processEvents();  // as the program yields
    steps.insert(w.Label("lblCurrStock", 1)->text().toStdString());
  });
  w.Menu("mnuRepairDB")->trigger();
  scripted->OnDoEvents(nullptr);
  QCoreApplication::processEvents();  // nothing is left to fire

  const std::string compacting = "Compacting and repairing the database: ";
  EXPECT_EQ(captions, std::vector<std::string>(std::size(clicks), compacting + "checking table 1 of 2 ..."));
  for (const char* step : {"checking table 2 of 2 ...", "copying ..."})
    EXPECT_EQ(steps.count(compacting + step), 1u) << step;
  EXPECT_EQ(w.Label("lblCurrStock", 1)->text(), "Processing Complete");
  EXPECT_TRUE(w.cmdSimulate->isEnabled());
  EXPECT_EQ(w.objResearch->QueryDB("SELECT MAX([Value]) FROM [Kept]"), "50000");
  EXPECT_EQ(user::User().Pointer(), user::kPointerDefault);
}

TEST_F(WindowTest, CompactAndRepairOfAnUnusableDatabaseStillEndsWithAnEngine) {
  ui::frmMain& w = LoadedWindow();
  Parms().strDatabasePath = (home.Path() / "no such folder" / "x.db").string();
  scripted->AnswerMsgBox(user::kAnswerOK, "An error occurred while repairing the database.");
  scripted->AnswerMsgBox(user::kAnswerOK, "Database Does Not Exist or Incorrect Database in Use.");
  w.Menu("mnuRepairDB")->trigger();
  ASSERT_NE(w.objResearch, nullptr);
  EXPECT_TRUE(w.blnNewSimulation);
}

TEST_F(WindowTest, RemoveEmptyTablesDropsEmptyQuoteTablesAndTheirMasterRows) {
  ui::frmMain& w = LoadedWindow();
  w.objResearch->CreateTable_Master();
  for (const char* symbol : {"GONE", "EMPTY", "FULL", "ODD]"})
    cnDatabase->Execute(std::string("INSERT INTO [Stock_Master] ([Symbol], [Market]) VALUES ('") + symbol + "', 'ny')");
  w.objResearch->CreateTable("EMPTY");
  w.objResearch->CreateTable("FULL");
  cnDatabase->Execute("INSERT INTO [FULL] ([DamnDate], [Open], [High], [Low], [Close], [Adj_Close], [Volume]) "
                      "VALUES (#1/2/2019#, 1, 1, 1, 1, 1, 100)");

  w.mnuRemoveEmptyTables_Click();
  EXPECT_EQ(w.objResearch->QueryDB("SELECT COUNT(*) FROM [Stock_Master] WHERE [Symbol] IN ('GONE', 'EMPTY')"), "0");
  EXPECT_EQ(w.objResearch->QueryDB("SELECT COUNT(*) FROM [EMPTY]"), "ERROR!!");  // dropped
  EXPECT_EQ(w.objResearch->QueryDB("SELECT COUNT(*) FROM [FULL]"), "1");
  EXPECT_EQ(w.objResearch->QueryDB("SELECT COUNT(*) FROM [Stock_Master] WHERE [Symbol] = 'FULL'"), "1");
  // A symbol that cannot name a table is left alone.
  EXPECT_EQ(w.objResearch->QueryDB("SELECT COUNT(*) FROM [Stock_Master] WHERE [Symbol] = 'ODD]'"), "1");
  EXPECT_EQ(user::User().Pointer(), user::kPointerDefault);
}

TEST_F(WindowTest, RemoveEmptyTablesWithoutAMasterListChangesNothing) {
  ui::frmMain& w = LoadedWindow();
  size_t prompts = scripted->Prompts().size();
  w.mnuRemoveEmptyTables_Click();
  EXPECT_EQ(scripted->Prompts().size(), prompts);
  EXPECT_EQ(user::User().Pointer(), user::kPointerDefault);
}
