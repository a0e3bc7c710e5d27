/*
 * Decides whether a name is one the program keeps for itself: equal, by rt::SameLetters, to one of
 * five fixed table names, or beginning with one of three prefixes. IsOwnTableName answers yes or
 * no, and OwnTableNameProblem runs the same two checks to word the reason.
 */
#include "market_data/own_table_names.h"

#include "platform/runtime/same_letters.h"

namespace {

bool IsOwnTable(std::string_view name) {
  for (std::string_view table :
       {kStockMasterTable, kSimStatusTable, kMissingDaysTable, kSweepRecordTable, kDatabaseTestTable})
    if (rt::SameLetters(name, table)) return true;
  return false;
}

// The beginning of a kind of the program's names that the name has; "" for none.
std::string_view OwnPrefixOf(std::string_view name) {
  for (std::string_view prefix : {kSimulationTablePrefix, kSqliteNamePrefix, kAuxiliaryNamePrefix})
    if (rt::SameLetters(name.substr(0, prefix.size()), prefix)) return prefix;
  return {};
}

}  // namespace

bool IsOwnTableName(std::string_view name) { return IsOwnTable(name) || !OwnPrefixOf(name).empty(); }

std::string OwnTableNameProblem(std::string_view name) {
  if (IsOwnTable(name)) return "it is the name of one of the program's own tables";
  const std::string_view prefix = OwnPrefixOf(name);
  // Neither check matched, and "" tells the caller the name is free.
  if (prefix.empty()) return "";
  return "it begins with \"" + std::string(prefix) + "\", as names of the program's own tables do";
}
