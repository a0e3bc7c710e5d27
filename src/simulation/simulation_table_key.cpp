#include "simulation/simulation_table_key.h"

#include "market_data/own_table_names.h"
#include "platform/db/db_error.h"
#include "platform/db/sql_text.h"
#include "platform/db/write_group.h"
#include "platform/runtime/error.h"
#include "platform/user/user_services.h"

namespace simulation {
namespace {

// Index names share one name space with the tables: no symbol or simulation
// takes an auxiliary name. "~sim_a PK", or "~sim_a PK 2" and on while an
// old table set aside keeps that name (an index keeps its name through the
// rename of its table).
std::string FreeKeyIndexName(db::Connection& connection, const std::string& table) {
  const std::string first = std::string(kAuxiliaryNamePrefix) + db::SqlName(table) + " PK";
  for (int n = 1;; ++n) {
    std::string name = n == 1 ? first : first + " " + std::to_string(n);
    if (!NameTaken(connection, name)) return name;
  }
}

}  // namespace

SmallPageCache::SmallPageCache(db::Connection& connection)
    : connection_(connection), saved_(connection.OpenRecordset("PRAGMA cache_size").Field(0).ToInteger()) {
  connection_.Execute("PRAGMA cache_size=-8192");
}

SmallPageCache::~SmallPageCache() {
  try {
    connection_.Execute("PRAGMA cache_size=" + std::to_string(saved_));
  } catch (const rt::Error&) {
    // Setting a size of the open connection does not fail.
  }
}

bool NameTaken(db::Connection& connection, const std::string& name) {
  return connection.OpenRecordset("SELECT COUNT(*) FROM sqlite_master WHERE lower(name) = lower(?)", {db::Value(name)})
             .Field(0)
             .ToInteger() > 0;
}

TableKey KeyOf(db::Connection& connection, const std::string& table) {
  db::Recordset unique = connection.OpenRecordset("SELECT origin FROM pragma_index_list('" +
                                                  db::SqlText(db::SqlName(table)) + "') WHERE [unique] = 1");
  if (unique.Eof()) return TableKey::kNone;
  return unique.Field(0).ToText() == "pk" ? TableKey::kPrimaryKey : TableKey::kOwnIndex;
}

std::string KeyTable(const std::shared_ptr<db::Connection>& connection, const std::string& table) {
  if (KeyOf(*connection, table) != TableKey::kNone) return "";
  const std::string name = db::SqlName(table);
  const std::string create =
      "CREATE UNIQUE INDEX [" + FreeKeyIndexName(*connection, name) + "] ON [" + name + "] (" + kKeyColumns + ")";
  // The sort that builds the key works on pieces the size of the page cache.
  SmallPageCache cache(*connection);
  try {
    // The end of the build (its sort's files let go) and its commit each
    // hold the window for a while on millions of rows: not both at once.
    db::WriteGroup built(connection);
    built.Row(create, {});
    user::DoEvents();
    built.Commit();
    return "";
  } catch (const rt::Error& failed) {
    if (failed.Description() != db::kDuplicateValuesText) throw;
    // Rare (a resumed run over days stored already): only then are the
    // later rows of a key looked for.
    db::WriteGroup keyed(connection);
    keyed.Row("DELETE FROM [" + name + "] WHERE rowid NOT IN (SELECT MIN(rowid) FROM [" + name +
                  "] GROUP BY [AcquireDate], [Symbol], [Positioning])",
              {});
    keyed.Row(create, {});
    keyed.Commit();
    return failed.Description();
  }
}

void DropTableKey(db::Connection& connection, const std::string& table) {
  db::Recordset keys =
      connection.OpenRecordset("SELECT name FROM pragma_index_list('" + db::SqlText(db::SqlName(table)) +
                               "') WHERE origin = 'c' AND [unique] = 1");
  for (; !keys.Eof(); keys.MoveNext()) connection.Execute("DROP INDEX [" + db::SqlName(keys.Field(0).ToText()) + "]");
}

}  // namespace simulation
