/*
 * Tests how the market data layer builds its tables and maintains its database file: quote tables
 * per symbol, the master tables, creating a database file, repairing it by compaction, and
 * clearing what a killed compaction left behind. Each test gets a fresh temporary app folder and a
 * scripted user, so message boxes are recorded in `Prompts()` and answered from a script. Run
 * parameters are global through `Parms()` and are reset in `SetUp`, so a change made by one test
 * does not carry into the next. The helpers read tables through `SharedConnection()`, and
 * `ErrorOf` turns a thrown failure into its error number so it can be compared with the `db::kErr`
 * codes.
 */
#include "market_data/schema.h"

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <memory>

#include "market_data/cls_research.h"
#include "market_data/database_connection.h"
#include "market_data/run_parameters.h"
#include "platform/db/db_error.h"
#include "platform/user/scripted_user_services.h"
#include "support/error_of.h"
#include "support/temp_app_folder.h"
#include "support/write_faults.h"

namespace {

// Passed to `AnswerMsgBox` to script the OK answer for a failed repair; each case also checks that
// the prompt's full text contains its own cause.
constexpr const char* kRepairMessage = "An error occurred while repairing the database.";

class SchemaTest : public ::testing::Test {
 protected:
  // `Parms()` is shared state, and tests change `intDatabaseType` and `strDatabasePath`, so it is
  // reset before every test.
  void SetUp() override { Parms() = RunParameters::DesignDefaults(); }

  // Reads the names from a `SELECT *` recordset, so they come back in the table's column order.
  // The name is bracketed, so symbols such as `^DJI` work.
  std::vector<std::string> Columns(const std::string& table) {
    db::Recordset rs = SharedConnection().OpenRecordset("SELECT * FROM [" + table + "]");
    std::vector<std::string> names;
    for (int i = 0; i < rs.FieldCount(); ++i) names.push_back(rs.FieldName(i));
    return names;
  }
  long Rows(const std::string& table) {
    return static_cast<long>(
        SharedConnection().OpenRecordset("SELECT COUNT(*) FROM [" + table + "]").Field(0).ToInteger());
  }
  // Returns the error number raised by the action, for comparison with the `db::kErr` constants.
  static int32_t ErrorOf(const std::function<void()>& action) { return testsupport::ErrorOf(action); }

  // Database paths used by these tests resolve into this folder, which is why `folder_.File` can
  // find the files that `CreateDatabase` and `Repair` touch.
  testsupport::TempAppFolder folder_;
  user::ScopedScriptedUser user_;
};

}  // namespace

TEST_F(SchemaTest, QuoteTablesHaveSevenColumnsForStocksAndFiveForIndices) {
  clsResearch engine;
  engine.CreateTable("IBM");
  engine.CreateTable("^DJI");
  // The stock table gets the two extra columns `Adj_Close` and `Volume`, which the index table
  // `^DJI` lacks.
  EXPECT_EQ(Columns("IBM"),
            (std::vector<std::string>{"DamnDate", "Open", "High", "Low", "Close", "Adj_Close", "Volume"}));
  EXPECT_EQ(Columns("^DJI"), (std::vector<std::string>{"DamnDate", "Open", "High", "Low", "Close"}));

  db::Connection& cn = SharedConnection();
  cn.Execute("INSERT INTO [IBM] (DamnDate, High, Low, [Close], [Open], Adj_Close, Volume) VALUES "
             "(#01/02/04#,'12.5','11.75','12.25','12','12.25','120000')");
  cn.Execute(
      "INSERT INTO [^DJI] (DamnDate, High, Low, [Close], [Open]) VALUES (#01/02/04#,'10500','10400','10450','10410')");
  // `#01/02/04#` and `#1/2/2004#` are the same day, so the second insert breaks the `DamnDate`
  // key. This shows that date literals are normalised before they are stored.
  EXPECT_EQ(ErrorOf([&] {
              cn.Execute("INSERT INTO [IBM] (DamnDate, High, Low, [Close], [Open], Adj_Close, Volume) VALUES "
                         "(#1/2/2004#,'1','1','1','1','1','1')");
            }),
            db::kErrProviderFailure);

  // `[Close]From` has no space before `From` and is still accepted. The range from 12/29/2003 to
  // 1/31/2004 holds exactly the one 1/2/2004 row.
  db::Recordset rs = cn.OpenRecordset("SELECT DamnDate, [Open], [High], [Low],[Close]From [^DJI] WHERE DamnDate >= "
                                      "#12/29/2003# AND DamnDate <= #1/31/2004# ORDER BY DamnDate DESC");
  ASSERT_EQ(rs.RecordCount(), 1);
  EXPECT_EQ(rs.Field("Close").ToText(), "10450");
  EXPECT_EQ(rs.Field("DamnDate").ToText(), "1/2/2004");

  engine.CreateTable("IBM");  // starts from an empty table
  EXPECT_EQ(Rows("IBM"), 0);
  // Recreating `IBM` leaves the other symbol's table and its row alone.
  EXPECT_EQ(Rows("^DJI"), 1);
}

TEST_F(SchemaTest, CreateTableRefusesNamesThatCannotBeBracketed) {
  clsResearch engine;
  engine.CreateTable("IBM");
  for (const char* bad : {"IBM] ([x] TEXT); --", "", "A[B"}) {
    EXPECT_EQ(ErrorOf([&] { engine.CreateTable(bad); }), db::kErrStatementFailed) << bad;
  }
  EXPECT_EQ(Columns("IBM").size(), 7u);
}

TEST_F(SchemaTest, SqlServerQuoteTablesFailToTheCaller) {
  clsResearch engine;
  // With the database type set to 2, both kinds of quote table fail to the caller. Switching back
  // to 1 and finding no `IBM` table shows that nothing was created.
  Parms().intDatabaseType = 2;
  EXPECT_EQ(ErrorOf([&] { engine.CreateTable("IBM"); }), db::kErrStatementFailed);
  EXPECT_EQ(ErrorOf([&] { engine.CreateTable("^DJI"); }), db::kErrStatementFailed);
  Parms().intDatabaseType = 1;
  EXPECT_EQ(ErrorOf([&] { Rows("IBM"); }), db::kErrTableMissing);
}

TEST_F(SchemaTest, MasterTablesAreCreatedTogetherWithSimStatusColumnsInOrder) {
  clsResearch engine;
  engine.CreateTable_Master();
  // An empty prompt list means the first creation of both master tables raised no message.
  EXPECT_TRUE(user_->Prompts().empty());
  EXPECT_EQ(Columns("Stock_Master"), (std::vector<std::string>{"Symbol", "Market", "Inception"}));
  std::vector<std::string> expected(kSimStatusColumns.begin(), kSimStatusColumns.end());
  EXPECT_EQ(Columns("SimStatus"), expected);
  EXPECT_EQ(expected[6], "TradePause6");  // the trade slots skip 5 and 8
  EXPECT_EQ(expected[8], "TradePause9");

  db::Connection& cn = SharedConnection();
  // `SimTable` keys ignore case, so `SIM_A` collides with `sim_a`.
  cn.Execute("INSERT INTO [SimStatus] (SimTable, TradePause0, PortCount) VALUES ('sim_a', 3.5, 12)");
  EXPECT_EQ(ErrorOf([&] { cn.Execute("INSERT INTO [SimStatus] (SimTable) VALUES ('SIM_A')"); }),
            db::kErrProviderFailure);
}

TEST_F(SchemaTest, AnExistingStockMasterIsReportedAndSimStatusNotCreated) {
  clsResearch engine;
  engine.CreateTable_Master();
  // Only `SimStatus` is dropped, so the second call meets an existing `Stock_Master` first.
  SharedConnection().Execute("drop table [SimStatus]");
  user_->AnswerMsgBox(user::kAnswerOK, "Table 'Stock_Master' already exists.");
  engine.CreateTable_Master();
  // The "already exists" error is shown once, in an OK-only box with an empty title, and creation
  // stops there: `SimStatus` is still missing afterwards.
  ASSERT_EQ(user_->Prompts().size(), 1u);
  EXPECT_EQ(user_->Prompts()[0].style, user::kOKOnly);
  EXPECT_EQ(user_->Prompts()[0].title, "");
  EXPECT_EQ(ErrorOf([&] { Rows("SimStatus"); }), db::kErrTableMissing);
}

TEST_F(SchemaTest, CreateDatabaseMakesAFileAtExactlyThePathOnlyWhenMissing) {
  // A path in the folder is used as given. The `c:\data\…\.mdb` form lands in the folder as a
  // `.db` file, and `\old.mdb` keeps its name with no extension added.
  CreateDatabase(folder_.File("Research").string());
  EXPECT_TRUE(std::filesystem::is_regular_file(folder_.File("Research")));
  CreateDatabase("c:\\data\\Vennorath.mdb");
  EXPECT_TRUE(std::filesystem::is_regular_file(folder_.File("Vennorath.db")));
  CreateDatabase("\\old.mdb");
  EXPECT_TRUE(std::filesystem::is_regular_file(folder_.File("old.mdb")));
  EXPECT_FALSE(std::filesystem::exists(folder_.File("old.mdb.mdb")));

  testsupport::WriteFileBytes(folder_.File("notes.db"), "keep me");
  // An existing file is left byte for byte as it was.
  CreateDatabase(folder_.File("notes.db").string());
  EXPECT_EQ(testsupport::ReadFileBytes(folder_.File("notes.db")), "keep me");

  // A path whose folder is missing creates neither the folder nor a prompt.
  CreateDatabase(folder_.File("missing/x.db").string());  // silent
  EXPECT_FALSE(std::filesystem::exists(folder_.File("missing")));
  EXPECT_TRUE(user_->Prompts().empty());
}

TEST_F(SchemaTest, RepairCompactsAFreeFileAndKeepsItsData) {
  {
    clsResearch engine;
    engine.CreateTable("IBM");
    for (int i = 1; i <= 28; ++i)
      SharedConnection().Execute("INSERT INTO [IBM] (DamnDate, [Close]) VALUES (#2/" + std::to_string(i) + "/2004#, '" +
                                 std::to_string(i) + "')");
    // Of Close values 1 to 28, only 1, 2 and 3 remain, so the sum after compaction must still be
    // 1+2+3 = 6.
    SharedConnection().Execute("DELETE FROM [IBM] WHERE [Close] > 3");
  }
  RepairDatabase(Parms().strDatabasePath);
  EXPECT_TRUE(user_->Prompts().empty());
  clsResearch engine;
  EXPECT_EQ(engine.QueryDB("SELECT Sum([Close]) FROM [IBM]"), "6");
  EXPECT_TRUE(engine.TestDatabase());
}

// A Compact killed before its end leaves its copy and the copy's journal:
// they go when this program next holds the database.
TEST_F(SchemaTest, TheCopyOfAKilledCompactGoesWhenTheDatabaseIsNextHeld) {
  const std::string database = ResolveDatabasePath(Parms().strDatabasePath).string();
  CreateDatabase(database);
  // Plants both leftover files next to the database before any engine opens it.
  for (const char* left : {".compacting", ".compacting-journal"}) testsupport::WriteFileBytes(database + left, "left");
  clsResearch engine;
  for (const char* left : {".compacting", ".compacting-journal"})
    EXPECT_FALSE(std::filesystem::exists(database + left)) << left;
}

// Each row is a database that cannot be compacted: the message says why, the
// file stays as it was, and no copy is left beside it.
TEST_F(SchemaTest, RepairThatCannotRunSaysWhyAndLeavesTheFileAsItWas) {
  // Builds a database whose table `Lost` has `rows` rows of 1000 hex characters, each from 500
  // random bytes. With `lost` set, the table's entry is deleted from `sqlite_master`.
  const auto withData = [&](const char* name, int rows, bool lost = false) {
    testsupport::WriteFileBytes(folder_.File(name), "");
    db::Connection cn;
    cn.Open(folder_.File(name));
    cn.Execute("CREATE TABLE [Lost] ([Value] TEXT)");
    cn.Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(rows) +
               ") INSERT INTO [Lost] SELECT hex(randomblob(500)) FROM n");
    if (!lost) return;
    cn.Execute("PRAGMA writable_schema = ON");  // its pages no table reaches
    cn.Execute("DELETE FROM sqlite_master WHERE name = 'Lost'");
  };
  withData("held.db", 1);
  withData("read-only.db", 1);
  std::filesystem::permissions(folder_.File("read-only.db"), std::filesystem::perms::owner_read);
  withData("orphan.db", 1, true);
  testsupport::WriteFileBytes(folder_.File("notes.db"), "not a database");
  // `held.db` becomes the program's database, and `holder` keeps it open, so repairing it meets a
  // connection already in use.
  Parms().strDatabasePath = folder_.File("held.db").string();
  auto holder = std::make_unique<clsResearch>();
  // A disk with less room than the database's pages, where this process may mount one.
  withData("large.db", 200);
  std::filesystem::create_directory(folder_.File("small"));
  struct Mounted {
    std::filesystem::path at;
    bool made = ::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=262144") == 0;
    ~Mounted() { ::umount2(at.c_str(), MNT_DETACH); }
  } small{folder_.File("small")};
  if (small.made) std::filesystem::copy_file(folder_.File("large.db"), folder_.File("small/x.db"));
  const testsupport::PermissionsEnforced enforced;
  const struct {
    const char *file, *cause;
  } rows[] = {{"held.db", "is in use by another connection"},
              {"notes.db", "Unrecognized database format"},
              {"none.db", "Could not find file"},
              {"read-only.db", "read-only.db' is read-only."},
              {"orphan.db", "The database file is damaged."},
              {"small/x.db", "There is no room on the disk for the compacted copy '"}};
  // For each case, the test records whether the file exists and what its bytes are, then repairs
  // it. It expects exactly one critical prompt naming the cause, the file unchanged, and no
  // `.compacting` copy left behind.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.file);
    const std::filesystem::path file = folder_.File(row.file);
    if (std::string(row.file).starts_with("small/") && !small.made) continue;
    const bool existed = std::filesystem::exists(file);
    const std::string bytes = existed ? testsupport::ReadFileBytes(file) : "";
    const size_t prompts = user_->Prompts().size();
    user_->AnswerMsgBox(user::kAnswerOK, kRepairMessage);
    RepairDatabase(file.string());
    ASSERT_EQ(user_->Prompts().size(), prompts + 1);
    EXPECT_EQ(user_->Prompts().back().style, user::kCritical);
    EXPECT_EQ(user_->Prompts().back().title, "Kestrovane");
    EXPECT_NE(user_->Prompts().back().text.find(row.cause), std::string::npos) << user_->Prompts().back().text;
    EXPECT_EQ(std::filesystem::exists(file), existed);
    EXPECT_EQ(existed ? testsupport::ReadFileBytes(file) : "", bytes);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".compacting"));
  }
}
