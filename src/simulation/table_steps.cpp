#include "simulation/table_steps.h"

#include "platform/db/sql_text.h"
#include "platform/user/user_services.h"
#include "simulation/simulation_table_key.h"

namespace simulation {
namespace {

// Rows per step: a tenth of a second of work, or a few, with the key's
// entries; the copy of its pages into the database is made off the window's
// thread.
constexpr int64_t kRowsPerStep = 100000;

}  // namespace

bool RunInSteps(db::Connection& connection, const std::string& table, const std::string& statement,
                const std::function<bool()>& stopRequested) {
  auto stopped = [&stopRequested] { return stopRequested && stopRequested(); };
  if (KeyOf(connection, table) == TableKey::kPrimaryKey) {
    if (stopped()) return false;
    connection.Execute(statement);
    return true;
  }
  db::Recordset span = connection.OpenRecordset("SELECT MIN(rowid), MAX(rowid) FROM [" + db::SqlName(table) + "]");
  if (span.Field(0).IsNull()) return true;
  const int64_t last = span.Field(1).ToInteger();
  const std::string step = statement + " WHERE rowid >= ? AND rowid < ?";
  for (int64_t from = span.Field(0).ToInteger(); from <= last; from += kRowsPerStep) {
    if (stopped()) return false;
    connection.Execute(step, {db::Value(from), db::Value(from + kRowsPerStep)});
    user::DoEvents();
  }
  return true;
}

bool DropInSteps(db::Connection& connection, const std::string& table, const std::function<bool()>& stopRequested) {
  const std::string name = db::SqlName(table);
  const std::string rows = "DELETE FROM [" + name + "]";
  if (KeyOf(connection, name) != TableKey::kOwnIndex) {
    if (!RunInSteps(connection, name, rows, stopRequested)) return false;
  } else {
    // The key goes with the rows, which go in its order: a step of rows that
    // lie together would change nearly every page of the key, which runs by
    // day, while a step of the key's order changes a few pages of each
    // symbol's rows.
    const std::string step =
        rows + " WHERE rowid IN (SELECT rowid FROM [" + name + "] ORDER BY " + kKeyColumns + " LIMIT ?)";
    SmallPageCache cache(connection);  // a step's pages touch rows all over the table
    int64_t removed = 0;
    do {
      if (stopRequested && stopRequested()) return false;
      removed = connection.Execute(step, {db::Value(kRowsPerStep)});
      user::DoEvents();
    } while (removed > 0);
  }
  connection.Execute("DROP TABLE [" + name + "]");
  return true;
}

}  // namespace simulation
