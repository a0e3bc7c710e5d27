/*
 * Tests `db::Connection`, a connection over SQLite that accepts bracketed names, `#date#`
 * literals, `TOP` and quoted numbers. It also tests its `Recordset` cursor, the `RowReader` for
 * reading rows straight from a statement, nested transactions, the statement cache, the yield hook
 * and what happens when the connection is closed. Each `ConnectionTest` case starts from a new
 * database file in a temporary folder, opened in `SetUp`. The `ConnectionLifeTest` cases manage
 * their own files to exercise opening, closing and exclusive access. Failures surface as
 * `rt::Error` values whose numbers are compared with the `db::kErr` constants. `ErrorFrom`
 * captures those values, and `Scalar` reads the first field of a query's current row.
 */
#include "platform/db/connection.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/db/db_error.h"
#include "platform/db/write_group.h"
#include "platform/runtime/number_text.h"
#include "support/temp_app_folder.h"

using db::Connection;

namespace {

// Returns the `rt::Error` the action raised, or an error numbered 0 when it raised none, so a
// missing failure shows up as a wrong number. Exceptions of any other type pass through.
rt::Error ErrorFrom(const std::function<void()>& action) {
  try {
    action();
  } catch (const rt::Error& e) {
    return e;
  }
  return rt::Error(0, "no error");
}

// The result of `FromParts` is dereferenced unchecked, so callers pass real calendar dates only.
rt::Date D(int y, int m, int d) { return *rt::Date::FromParts(y, m, d); }

// A quote table keyed on `DamnDate`, with `MONEY` price columns and an `INTEGER` volume.
const char* kStockTable =
    "CREATE TABLE [IBM] ([DamnDate] DATETIME PRIMARY KEY, [Open] MONEY, [High] MONEY, [Low] MONEY, [Close] MONEY, "
    "[Adj_Close] MONEY, [Volume] INTEGER)";
// The sim table's primary key spans `AcquireDate`, `Symbol` and `Positioning`. The statement ends
// with a semicolon, which `Execute` allows.
const char* kSimTable =
    "CREATE TABLE [sim_test] ([AcquireDate] DATETIME, [BoughtDate] DATETIME, [Symbol] TEXT, [Market] TEXT,"
    "[Positioning] TEXT, [AcquirePrice] MONEY, [RSI] DOUBLE, [RSIChange] DOUBLE, [MACD] DOUBLE, [PercentMA] DOUBLE, "
    "[Bought] TEXT, [Shares] INTEGER, [MaxPrice] MONEY, [MinPrice] MONEY, [TargetPrice] MONEY, [ReleaseDate] "
    "DATETIME, [ReleasePrice] MONEY, [GainLoss] DOUBLE, [Volume] INTEGER, [VolumeChange] DOUBLE, [PriceChange] "
    "DOUBLE, [BBDistance] DOUBLE, [DJ_RSI] DOUBLE, [DJ_MA] DOUBLE, [NS_RSI] DOUBLE, [NS_MA] DOUBLE,CONSTRAINT [PK] "
    "PRIMARY KEY ([AcquireDate], [Symbol], [Positioning]));";

// Writes `close` as quoted text into all five price columns. For example, `QuoteInsert("1/2/2004",
// "10")` sets High, Low, Close, Open and Adj_Close to '10' and Volume to '1000'.
std::string QuoteInsert(const std::string& date, const std::string& close, const std::string& volume = "1000") {
  return "INSERT INTO [IBM] (DamnDate, High, Low, [Close], [Open], Adj_Close, Volume) VALUES (#" + date + "#,'" +
         close + "','" + close + "','" + close + "','" + close + "','" + close + "','" + volume + "')";
}

class ConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = folder_.File("test.db");
    db::CreateDatabaseFile(path_);
    cn_.Open(path_);
  }
  // The recordset is kept in `rs_` because the returned reference points into it. The next call to
  // `Scalar` replaces `rs_` and invalidates the previous reference.
  const db::Value& Scalar(const std::string& sql) {
    rs_ = cn_.OpenRecordset(sql);
    return rs_.Field(0);
  }

  testsupport::TempAppFolder folder_;
  std::filesystem::path path_;
  Connection cn_;
  db::Recordset rs_;
};

}  // namespace

TEST_F(ConnectionTest, OpensInWalModeAndStoresDatesAsIsoText) {
  EXPECT_EQ(cn_.State(), 1);
  EXPECT_EQ(Scalar("PRAGMA journal_mode").ToText(), "wal");
  cn_.Execute(kStockTable);
  // `Execute` returns the number of rows affected. The two-digit year in `03/05/04` is read as
  // 2004.
  EXPECT_EQ(cn_.Execute(QuoteInsert("03/05/04", "12.5")), 1);
  EXPECT_EQ(cn_.Execute(QuoteInsert("3/8/2004", "13")), 1);
  // Concatenating with `'x'` exposes the stored text, which is ISO `2004-03-05`.
  EXPECT_EQ(Scalar("SELECT 'x' || DamnDate FROM [IBM] ORDER BY DamnDate").ToText(), "x2004-03-05");

  rs_ = cn_.OpenRecordset("SELECT MIN(DamnDate), MAX(DamnDate) From [IBM] WHERE DamnDate >= #2/29/2004# AND "
                          "DamnDate <= #3/31/2004#");
  // `MIN` over a date column still comes back as a Date value.
  EXPECT_EQ(rs_.Field(0).GetKind(), db::Value::Kind::Date);
  EXPECT_EQ(rs_.Field(0).ToDate(), D(2004, 3, 5));
  EXPECT_EQ(rs_.Field(1).ToDate(), D(2004, 3, 8));

  // An aggregate over no rows gives one row of Nulls.
  rs_ = cn_.OpenRecordset("SELECT MIN(DamnDate), MAX(DamnDate) From [IBM] WHERE DamnDate >= #1/1/2010#");
  ASSERT_FALSE(rs_.Eof());
  EXPECT_TRUE(rs_.Field(0).IsNull());
  EXPECT_TRUE(rs_.Field(1).IsNull());
}

TEST_F(ConnectionTest, QuotedNumbersAreStoredAsNumbersAndDivideInFloatingPoint) {
  cn_.Execute(kStockTable);
  cn_.Execute(QuoteInsert("1/2/2004", "12.5", "301"));
  // Each expression is chosen to show one rule: 12.5/4 = 3.125; Volume 301/2 = 150.5 rather than
  // 150; 7/2 = 3.5; dividing by zero gives Null; and the quoted '12.5' is stored with the type
  // real.
  rs_ = cn_.OpenRecordset("SELECT [Close], Volume, [Close] / 4, Volume / 2, 7 / 2, [Close] / 0, typeof([Open]) "
                          "FROM [IBM]");
  // Field names are matched without regard to case.
  EXPECT_EQ(rs_.Field("close").GetKind(), db::Value::Kind::Double);
  EXPECT_EQ(rs_.Field("CLOSE").ToText(), "12.5");
  EXPECT_EQ(rs_.Field("Volume").GetKind(), db::Value::Kind::Integer);
  EXPECT_DOUBLE_EQ(rs_.Field(2).ToDouble(), 3.125);
  EXPECT_DOUBLE_EQ(rs_.Field(3).ToDouble(), 150.5);
  EXPECT_DOUBLE_EQ(rs_.Field(4).ToDouble(), 3.5);
  EXPECT_TRUE(rs_.Field(5).IsNull());
  EXPECT_EQ(rs_.Field(6).ToText(), "real");
}

TEST_F(ConnectionTest, TextsThatAreNotNumbersOrDatesFailAsConversions) {
  cn_.Execute(kStockTable);
  // The rejected inputs are: a non-numeric price, an empty volume, a fractional volume for an
  // `INTEGER` column, a date given as quoted text instead of `#…#`, a nonexistent February 30, and
  // a bare number for a date.
  for (const std::string& sql :
       {QuoteInsert("1/2/2004", "abc"), QuoteInsert("1/2/2004", "12.5", ""), QuoteInsert("1/2/2004", "12.5", "12.5"),
        std::string("INSERT INTO [IBM] (DamnDate) VALUES ('3/5/2004')"),
        std::string("INSERT INTO [IBM] (DamnDate) VALUES ('2004-02-30')"),
        std::string("INSERT INTO [IBM] (DamnDate) VALUES (38051)")}) {
    rt::Error e = ErrorFrom([&] { cn_.Execute(sql); });
    EXPECT_EQ(e.Number(), db::kErrConversionFailed) << sql << ": " << e.Description();
    EXPECT_NE(e.Description().find("Data type mismatch"), std::string::npos);
  }
  // A count of zero shows that none of the failed inserts left a row behind.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM [IBM]").ToInteger(), 0);
}

TEST_F(ConnectionTest, KeysAndComparisonsIgnoreCaseAndDuplicatesFail) {
  cn_.Execute("CREATE TABLE [Stock_Master] ([Symbol] TEXT PRIMARY KEY, [Market] TEXT, [Inception] DATETIME)");
  cn_.Execute("INSERT INTO [Stock_Master]([Symbol], [Market]) VALUES ('IBM', 'ny')");
  // `'ibm'` collides with `'IBM'` because the key ignores case. The duplicate is reported as a
  // provider failure with the standard duplicate text.
  rt::Error dup =
      ErrorFrom([&] { cn_.Execute("INSERT INTO [Stock_Master]([Symbol], [Market]) VALUES ('ibm', 'ns')"); });
  EXPECT_EQ(dup.Number(), db::kErrProviderFailure);
  EXPECT_EQ(dup.Description(), db::kDuplicateValuesText);
  EXPECT_EQ(Scalar("SELECT Market FROM Stock_Master WHERE Symbol = 'iBm'").ToText(), "ny");
  // `WHERE` comparisons also ignore case, so `'NY'` matches the stored `'ny'`.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Stock_Master WHERE Market = 'NY'").ToInteger(), 1);
  EXPECT_EQ(cn_.Execute("UPDATE [Stock_Master] SET Inception = #3/5/2004# WHERE Symbol = 'ibm'"), 1);
  EXPECT_EQ(Scalar("SELECT Inception FROM Stock_Master WHERE Symbol = 'IBM'").ToDate(), D(2004, 3, 5));

  cn_.Execute(kSimTable);
  const std::string winner =
      "INSERT INTO [sim_test] (Market, AcquireDate, Symbol, Positioning, AcquirePrice, RSI, RSIChange, MACD "
      ",PercentMA, "
      "MaxPrice, MinPrice, Volume, VolumeChange, PriceChange, BBDistance, [DJ_RSI], [DJ_MA], [NS_RSI], [NS_MA]) "
      "VALUES ('ny', #1/5/2004#, 'IBM', 'LONG', -1, 55, 2.5, 0.12, 4, 13.5, 12.25, 120000, 3.5, 1.25, 0.5, 60, 2, "
      "58, 3)";
  EXPECT_EQ(cn_.Execute(winner), 1);
  // The same key inserted twice is refused, and so is a row that leaves out `AcquireDate`, which
  // is part of the key.
  EXPECT_EQ(ErrorFrom([&] { cn_.Execute(winner); }).Number(), db::kErrProviderFailure);
  EXPECT_EQ(
      ErrorFrom([&] { cn_.Execute("INSERT INTO [sim_test] (Symbol, Positioning) VALUES ('A', 'LONG')"); }).Number(),
      db::kErrProviderFailure);
  // The zero date is a date like any other.
  EXPECT_EQ(cn_.Execute("UPDATE [sim_test] SET AcquirePrice = 12.5, Bought = '1/9/2004', ReleasePrice = 0, "
                        "ReleaseDate = #12:00:00 AM#, BoughtDate = #1/6/2004#, GainLoss = 0 WHERE AcquireDate = "
                        "#1/5/2004# AND Symbol = 'IBM' AND Positioning = 'LONG'"),
            1);
  rs_ = cn_.OpenRecordset("SELECT ReleaseDate, Bought, BoughtDate FROM [sim_test]");
  // A time-only literal is stored as a date and reads back as its time text.
  EXPECT_EQ(rs_.Field(0).ToText(), "12:00:00 AM");
  EXPECT_EQ(rs_.Field(1).ToText(), "1/9/2004");
  EXPECT_EQ(rs_.Field(2).ToDate(), D(2004, 1, 6));
}

TEST_F(ConnectionTest, ErrorsCarryTheProviderCodes) {
  rt::Error missing = ErrorFrom([&] { cn_.OpenRecordset("SELECT MIN(DamnDate) FROM [NOPE]"); });
  // The missing table's name appears quoted in the description.
  EXPECT_EQ(missing.Number(), db::kErrTableMissing);
  EXPECT_NE(missing.Description().find("'NOPE'"), std::string::npos);
  EXPECT_EQ(ErrorFrom([&] { cn_.Execute("drop table [NOPE]"); }).Number(), db::kErrTableMissing);

  EXPECT_EQ(ErrorFrom([&] { cn_.Execute("SELEC 1"); }).Number(), db::kErrStatementFailed);
  cn_.Execute(kStockTable);
  rt::Error exists = ErrorFrom([&] { cn_.Execute(kStockTable); });
  EXPECT_EQ(exists.Number(), db::kErrStatementFailed);
  EXPECT_EQ(exists.Description(), "Table 'IBM' already exists.");
  // An unknown column is reported as a failed statement, not as a missing table.
  EXPECT_EQ(ErrorFrom([&] { cn_.Execute("SELECT PrevRSI FROM [IBM]"); }).Number(), db::kErrStatementFailed);
  EXPECT_EQ(ErrorFrom([&] { cn_.Execute(""); }).Number(), db::kErrNoCommandText);

  // Exactly one statement per call; a trailing semicolon is allowed.
  rt::Error two = ErrorFrom([&] { cn_.Execute("SELECT 1; DROP TABLE [IBM]"); });
  EXPECT_EQ(two.Number(), db::kErrStatementFailed);
  EXPECT_EQ(two.Description(), "Characters found after end of SQL statement.");
  // Besides showing that a trailing semicolon is accepted, the count of 0 proves that the `DROP`
  // after the first statement never ran: `IBM` still exists.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM [IBM];").ToInteger(), 0);
}

TEST_F(ConnectionTest, TopLimitsTheRows) {
  cn_.Execute(kStockTable);
  cn_.Execute(QuoteInsert("1/2/2004", "10"));
  cn_.Execute(QuoteInsert("1/5/2004", "11"));
  cn_.Execute(QuoteInsert("1/6/2004", "12"));
  // `TOP n` limits the rows after ordering, so `DESC` puts the 1/6 row with close 12 first.
  rs_ = cn_.OpenRecordset("SELECT TOP 1 [Close] FROM IBM ORDER BY DamnDate DESC");
  EXPECT_EQ(rs_.RecordCount(), 1);
  EXPECT_EQ(rs_.Field("Close").ToText(), "12");
  rs_ = cn_.OpenRecordset("SELECT TOP 2 DamnDate FROM [IBM] ORDER BY DamnDate");
  EXPECT_EQ(rs_.RecordCount(), 2);
}

TEST_F(ConnectionTest, RecordsetWalksForwardAndRefusesReadsAtTheEnd) {
  cn_.Execute(kStockTable);
  cn_.Execute(QuoteInsert("1/2/2004", "10"));
  cn_.Execute(QuoteInsert("1/5/2004", "11"));
  db::Recordset rs = cn_.OpenRecordset("SELECT DamnDate, [Close] FROM [IBM] ORDER BY DamnDate DESC");
  EXPECT_EQ(rs.FieldCount(), 2);
  EXPECT_EQ(rs.FieldName(1), "Close");
  std::vector<std::string> seen;
  // The field name is matched without regard to case. Rows come back in descending date order, and
  // dates come back as m/d/yyyy text.
  for (; !rs.Eof(); rs.MoveNext()) seen.push_back(rs.Field("damndate").ToText() + "=" + rs.Field(1).ToText());
  EXPECT_EQ(seen, (std::vector<std::string>{"1/5/2004=11", "1/2/2004=10"}));
  rt::Error atEnd = ErrorFrom([&] { rs.Field(0); });
  EXPECT_EQ(atEnd.Number(), db::kErrNoCurrentRecord);
  EXPECT_EQ(atEnd.Description(), db::kNoCurrentRecordText);
  EXPECT_EQ(ErrorFrom([&] { rs.MoveNext(); }).Number(), db::kErrNoCurrentRecord);

  db::Recordset none = cn_.OpenRecordset("SELECT [Close] FROM [IBM] WHERE [Close] > 100");
  EXPECT_TRUE(none.Eof());
  EXPECT_EQ(ErrorFrom([&] { none.Field("Close"); }).Number(), db::kErrNoCurrentRecord);
  // On an empty result, an unknown name reports `kErrItemNotFound`, so the name is checked before
  // the missing current row.
  EXPECT_EQ(ErrorFrom([&] { none.Field("Nope"); }).Number(), db::kErrItemNotFound);
  none.Close();
  EXPECT_EQ(ErrorFrom([&] { none.Eof(); }).Number(), db::kErrObjectClosed);

  // A statement opened as a recordset runs and gives no rows.
  db::Recordset update = cn_.OpenRecordset("Update [IBM] SET Volume = NULL");
  EXPECT_TRUE(update.Eof());
  // A count of 0 shows that the `UPDATE` cleared Volume on every row.
  EXPECT_EQ(Scalar("SELECT COUNT(Volume) FROM [IBM]").ToInteger(), 0);
}

// Rows read straight from the statement convert each field exactly as the
// Recordset's cell does, errors included, whatever the field holds; nothing
// else runs on the connection while they are read.
TEST_F(ConnectionTest, RowsReadStraightConvertAsTheRecordsetsCells) {
  // One row mixing a real, an integer, a Null, a date text, a date-time text, a non-numeric text,
  // a numeric text and a literal beyond the double range. Together they exercise every conversion
  // path, including failing ones.
  const std::string sql = "SELECT 116.0, 73.8727, 7, NULL, '2004-03-05', '2004-03-05 13:45:00', 'abc', '12.5', 9e999";
  db::Recordset cells = cn_.OpenRecordset(sql);
  // Turns a read into either its text or "error N", so a success and a failure can be compared as
  // equal values.
  auto outcome = [](const std::function<std::string()>& read) {
    try {
      return read();
    } catch (const rt::Error& e) {
      return "error " + std::to_string(e.Number());
    }
  };
  int rows = 0;
  cn_.ReadRows(sql, [&](const db::RowReader& row) {
    ++rows;
    // `FieldCount` of the row and of the recordset must match before columns are compared one by
    // one.
    ASSERT_EQ(row.FieldCount(), cells.FieldCount());
    for (int c = 0; c < row.FieldCount(); ++c) {
      const db::Value& cell = cells.Field(c);
      EXPECT_EQ(row.IsNull(c), cell.IsNull()) << c;
      EXPECT_EQ(row.Text(c), cell.ToText()) << c;
      EXPECT_EQ(outcome([&] { return rt::FormatRoundTrip(row.Double(c)); }),
                outcome([&] { return rt::FormatRoundTrip(cell.ToDouble()); }))
          << c;
      EXPECT_EQ(outcome([&] { return std::to_string(row.Integer(c)); }),
                outcome([&] { return std::to_string(cell.ToInteger()); }))
          << c;
      EXPECT_EQ(outcome([&] { return rt::FormatRoundTrip(row.Date(c).Serial()); }),
                outcome([&] { return rt::FormatRoundTrip(cell.ToDate().Serial()); }))
          << c;
    }
    // An index one past the last column is refused. Any other statement on the connection during
    // `ReadRows` is refused with `kErrObjectOpen`.
    EXPECT_EQ(ErrorFrom([&] { row.Double(cells.FieldCount()); }).Number(), db::kErrItemNotFound);
    EXPECT_EQ(ErrorFrom([&] { cn_.Execute("SELECT 1"); }).Number(), db::kErrObjectOpen);
  });
  EXPECT_EQ(rows, 1);
  // Once `ReadRows` has returned, the connection runs statements again.
  EXPECT_EQ(Scalar("SELECT 2").ToInteger(), 2);
}

TEST_F(ConnectionTest, NestedTransactionsUseSavepoints) {
  cn_.Execute(kStockTable);
  EXPECT_EQ(cn_.BeginTrans(), 1);
  cn_.Execute(QuoteInsert("1/2/2004", "10"));
  EXPECT_EQ(cn_.BeginTrans(), 2);
  cn_.Execute(QuoteInsert("1/5/2004", "11"));
  cn_.RollbackTrans();
  EXPECT_EQ(cn_.BeginTrans(), 2);
  cn_.Execute(QuoteInsert("1/6/2004", "12"));
  cn_.CommitTrans();
  EXPECT_EQ(cn_.TransactionLevel(), 1);
  cn_.CommitTrans();
  EXPECT_EQ(cn_.TransactionLevel(), 0);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM [IBM]").ToInteger(), 2);

  // A failed statement inside a transaction leaves the transaction usable.
  cn_.BeginTrans();
  // The duplicate 1/2/2004 key fails without ending the transaction, and the 1/7 insert still runs
  // inside it. Rolling back then removes it, so the count stays at 2.
  EXPECT_EQ(ErrorFrom([&] { cn_.Execute(QuoteInsert("1/2/2004", "10")); }).Number(), db::kErrProviderFailure);
  cn_.Execute(QuoteInsert("1/7/2004", "13"));
  cn_.RollbackTrans();
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM [IBM]").ToInteger(), 2);

  // With no open transaction, both commit and rollback are refused.
  EXPECT_EQ(ErrorFrom([&] { cn_.CommitTrans(); }).Number(), db::kErrNoTransaction);
  EXPECT_EQ(ErrorFrom([&] { cn_.RollbackTrans(); }).Number(), db::kErrNoTransaction);

  // Closing with an open transaction rolls it back.
  cn_.BeginTrans();
  cn_.Execute(QuoteInsert("1/8/2004", "14"));
  cn_.Close();
  cn_.Open(path_);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM [IBM]").ToInteger(), 2);
}

TEST_F(ConnectionTest, CachedStatementsFollowSchemaChanges) {
  const std::string count = "SELECT COUNT(*) FROM [IBM]";
  cn_.Execute(kStockTable);
  cn_.Execute(QuoteInsert("1/2/2004", "10"));
  EXPECT_EQ(Scalar(count).ToInteger(), 1);
  cn_.Execute("drop table [IBM]");
  // The cached count statement reports the dropped table, and after recreation it counts the new,
  // empty table.
  EXPECT_EQ(ErrorFrom([&] { Scalar(count); }).Number(), db::kErrTableMissing);
  cn_.Execute(kStockTable);
  EXPECT_EQ(Scalar(count).ToInteger(), 0);
  // Many distinct texts push old statements out without harm.
  for (int i = 1; i <= 300; ++i) cn_.Execute(QuoteInsert(rt::FormatShortDate(D(2003, 1, 1) + i), "10"));
  EXPECT_EQ(Scalar(count).ToInteger(), 300);
}

// A long statement calls the hook as it goes; the connection is not to be
// used from inside it, and an error of the hook ends the statement.
TEST_F(ConnectionTest, ALongStatementCallsTheYieldHookAsItGoes) {
  // Counting to 100000 through a recursive CTE runs long enough to reach the hook many times.
  const std::string count = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                            "SELECT COUNT(*) FROM n";
  int calls = 0;
  int32_t refused = 0;
  cn_.SetYieldHook([&] {
    ++calls;
    // Re-entering the connection from the hook is refused with `kErrObjectOpen`, and the test
    // records that number.
    refused = ErrorFrom([&] { cn_.Execute("SELECT 1"); }).Number();
  });
  EXPECT_EQ(Scalar(count).ToInteger(), 100000);
  EXPECT_GT(calls, 10);
  EXPECT_EQ(refused, db::kErrObjectOpen);
  calls = 0;
  EXPECT_EQ(Scalar("SELECT 1").ToInteger(), 1);  // a short statement ends before its first call
  EXPECT_EQ(calls, 0);

  cn_.SetYieldHook([] { throw rt::Error(91, "the window failed"); });
  // The error thrown by the hook ends the statement and reaches the caller with its own
  // description.
  EXPECT_EQ(ErrorFrom([&] { Scalar(count); }).Description(), "the window failed");
  // Passing `nullptr` removes the hook, and the long count then completes.
  cn_.SetYieldHook(nullptr);
  EXPECT_EQ(Scalar(count).ToInteger(), 100000);
}

// The file moved away while the connection has it open, and a backup put in
// its place: a commit is refused, what was committed before stays in the
// moved file, and the file now at the path opens whole meanwhile.
TEST_F(ConnectionTest, AFileMovedAwayKeepsItsCommitsAndTheFileInItsPlaceOpensWhole) {
  cn_.Execute("CREATE TABLE [Kept] ([Value] INTEGER)");
  cn_.Execute("INSERT INTO [Kept] VALUES (7)");
  std::filesystem::rename(path_, folder_.File("moved.db"));
  // The connection still has the moved file open while a new, empty database takes its path.
  std::filesystem::rename(folder_.NewDatabase("backup.db"), path_);
  cn_.BeginTrans();
  // The commit is refused with a `LastingFailure`.
  EXPECT_THROW(cn_.CommitTrans(), db::LastingFailure);
  Connection now;
  now.Open(path_);
  // An empty `sqlite_master` shows that the file at the path is the untouched backup, with nothing
  // written from the first connection.
  EXPECT_TRUE(now.OpenRecordset("SELECT name FROM sqlite_master").Eof());
  Connection moved;
  moved.Open(folder_.File("moved.db"));
  EXPECT_EQ(moved.OpenRecordset("SELECT [Value] FROM [Kept]").Field(0).ToInteger(), 7);
}

TEST(ConnectionLifeTest, ClosedMissingAndForeignFilesFailClearly) {
  testsupport::TempAppFolder folder;
  Connection cn;
  // `State()` is 0 for a closed connection and 1 for an open one.
  EXPECT_EQ(cn.State(), 0);
  rt::Error closed = ErrorFrom([&] { cn.Execute("SELECT 1"); });
  EXPECT_EQ(closed.Number(), db::kErrObjectClosed);
  EXPECT_NE(closed.Description().find("not open"), std::string::npos);
  EXPECT_EQ(ErrorFrom([&] { cn.OpenRecordset("SELECT 1"); }).Number(), db::kErrObjectClosed);
  EXPECT_EQ(ErrorFrom([&] { cn.BeginTrans(); }).Number(), db::kErrObjectClosed);
  cn.Close();  // harmless
  cn.Close();

  rt::Error missing = ErrorFrom([&] { cn.Open(folder.File("none.db")); });
  EXPECT_EQ(missing.Number(), db::kErrProviderFailure);
  // A failed `Open` does not create the missing file.
  EXPECT_FALSE(std::filesystem::exists(folder.File("none.db")));

  testsupport::WriteFileBytes(folder.File("notes.db"), std::string(5000, 'x'));
  rt::Error foreign = ErrorFrom([&] { cn.Open(folder.File("notes.db")); });
  EXPECT_EQ(foreign.Number(), db::kErrProviderFailure);
  EXPECT_NE(foreign.Description().find("Unrecognized database format"), std::string::npos);
  // The failed open leaves the connection closed and the foreign file byte for byte as it was.
  EXPECT_EQ(cn.State(), 0);
  EXPECT_EQ(testsupport::ReadFileBytes(folder.File("notes.db")), std::string(5000, 'x'));

  // `CreateDatabaseFile` refuses both an existing file and a path whose folder is missing.
  EXPECT_EQ(ErrorFrom([&] { db::CreateDatabaseFile(folder.File("notes.db")); }).Number(), db::kErrProviderFailure);
  EXPECT_EQ(ErrorFrom([&] { db::CreateDatabaseFile(folder.File("no/such/folder.db")); }).Number(),
            db::kErrProviderFailure);
}

// Closed or destroyed from inside its own yield, the connection ends the
// statement at once and lets the file go only once the statement has
// returned (an exclusive open, refused while another connection has the
// file, then works). A write group holds its connection: the statement
// ends whole, and the group, ended uncommitted, rolls it back.
TEST(ConnectionLifeTest, AConnectionClosedOrDroppedInsideItsYieldEndsTheStatementFirst) {
  enum class Gone { kClosed, kDropped, kDroppedUnderAGroup };
  for (Gone gone : {Gone::kClosed, Gone::kDropped, Gone::kDroppedUnderAGroup}) {
    testsupport::TempAppFolder folder;
    const auto path = folder.File("x.db");
    db::CreateDatabaseFile(path);
    auto cn = std::make_shared<Connection>();
    cn->Open(path);
    cn->Execute("CREATE TABLE [t] ([i] INTEGER)");
    int calls = 0;
    // The hook acts only on its first call; `calls++ > 0` makes every later call return at once.
    cn->SetYieldHook([&] {
      if (calls++ > 0) return;
      if (gone == Gone::kClosed) cn->Close();
      else cn.reset();  // the last reference but a group's
    });
    const std::string rows = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) ";
    if (gone == Gone::kDroppedUnderAGroup) {
      db::WriteGroup group(cn);
      EXPECT_EQ(group.Row(rows + "INSERT INTO [t] SELECT i FROM n", {}), 100000);
      EXPECT_GT(calls, 1);
    } else {
      // Without a group, the statement stops at the first hook call with `kErrObjectClosed`.
      rt::Error ended = ErrorFrom([&] { cn->OpenRecordset(rows + "SELECT COUNT(*) FROM n"); });
      EXPECT_EQ(ended.Number(), db::kErrObjectClosed) << ended.Description();
      EXPECT_EQ(calls, 1);
    }
    // `cn` is still set only in the `kClosed` case; in the other two cases `reset()` cleared it.
    if (cn) {
      EXPECT_EQ(ErrorFrom([&] { cn->Execute("SELECT 1"); }).Number(), db::kErrObjectClosed);
    }
    Connection maintenance;
    // `OpenExclusive` succeeds only once no other connection has the file, so this proves the file
    // was let go.
    EXPECT_NO_THROW(maintenance.OpenExclusive(path));
    EXPECT_EQ(maintenance.OpenRecordset("SELECT COUNT(*) FROM [t]").Field(0).ToInteger(), 0);
  }
}

TEST(ConnectionLifeTest, ExclusiveOpenFailsWhileAnotherConnectionHoldsTheFile) {
  testsupport::TempAppFolder folder;
  auto path = folder.File("x.db");
  db::CreateDatabaseFile(path);
  Connection shared;
  shared.Open(path);
  shared.Execute("CREATE TABLE [t] ([a] TEXT)");
  Connection maintenance;
  // The refusal leaves `maintenance` closed.
  EXPECT_EQ(ErrorFrom([&] { maintenance.OpenExclusive(path); }).Number(), db::kErrProviderFailure);
  EXPECT_EQ(maintenance.State(), 0);
  shared.Close();
  // After the shared connection closes, the exclusive open works, and the integrity check finds
  // the file whole.
  maintenance.OpenExclusive(path);
  EXPECT_EQ(maintenance.OpenRecordset("PRAGMA integrity_check").Field(0).ToText(), "ok");
}
