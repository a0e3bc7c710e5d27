/*
 * Moves a replaced table aside under a free name with the set-aside prefix and later drops every
 * table carrying that prefix. SetAside only queues the rename in the caller's write group, so it
 * commits with whatever else the group holds. RemoveTablesSetAside finds those tables through
 * TablesSetAside and drops them one by one with DropInSteps.
 */
#include "simulation/set_aside_tables.h"

#include <string>

#include "market_data/own_table_names.h"
#include "platform/db/sql_text.h"
#include "simulation/simulation_table_key.h"
#include "simulation/table_steps.h"

namespace simulation {
namespace {

// No symbol or simulation can take such a name.
const std::string kSetAsidePrefix = std::string(kAuxiliaryNamePrefix) + "removed ";

// "~removed sim_a", or "~removed 2 sim_a" and on while an earlier one waits to be removed.
std::string FreeSetAsideName(db::Connection& connection, const std::string& table) {
  for (int n = 1;; ++n) {
    std::string name = kSetAsidePrefix + (n == 1 ? "" : std::to_string(n) + " ") + table;
    // NameTaken ignores letter case, so a name differing only in case also counts as taken.
    if (!NameTaken(connection, name)) return name;
  }
}

}  // namespace

void SetAside(db::WriteGroup& group, db::Connection& connection, const std::string& table) {
  const std::string name = db::SqlName(table);
  // When no table has the name, nothing is queued and the group is left unchanged.
  if (!NameTaken(connection, name)) return;
  group.Row("ALTER TABLE [" + name + "] RENAME TO [" + FreeSetAsideName(connection, name) + "]", {});
}

std::vector<std::string> TablesSetAside(db::Connection& connection) {
  // The prefix is compared over exactly its own length, and the names come back sorted, so removal
  // runs in name order.
  db::Recordset rows = connection.OpenRecordset(
      "SELECT name FROM sqlite_master WHERE type = 'table' AND substr(name, 1, ?) = ? ORDER BY 1",
      {db::Value(static_cast<int64_t>(kSetAsidePrefix.size())), db::Value(kSetAsidePrefix)});
  std::vector<std::string> tables;
  for (; !rows.Eof(); rows.MoveNext()) tables.push_back(rows.Field(0).ToText());
  return tables;
}

bool RemoveTablesSetAside(db::Connection& connection, const std::function<bool()>& stopRequested) {
  // A stop ends the loop before later tables, which stay listed for the next call.
  for (const std::string& table : TablesSetAside(connection))
    if (!DropInSteps(connection, table, stopRequested)) return false;
  return true;
}

}  // namespace simulation
