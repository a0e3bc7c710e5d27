/*
 * Recognises a program table that holds a symbol's quotes instead, by the absence of a column only
 * the program's table has, and words the message shown for it.
 */
#include "market_data/own_table_taken.h"

#include "platform/runtime/error.h"

bool HoldsQuotesInstead(db::Connection& connection, std::string_view table, std::string_view ownColumn) {
  try {
    // A table with no such column, or one that does not exist and so lists no columns, counts 0.
    return connection
               .OpenRecordset("SELECT COUNT(*) FROM pragma_table_info(?) WHERE lower(name) = lower(?)",
                              {db::Value(std::string(table)), db::Value(std::string(ownColumn))})
               .Field(0)
               .ToInteger() == 0;
  } catch (const rt::Error&) {
    // A failed look-up answers false, so the caller reports the statement's own failure.
    return false;
  }
}

std::string TakenTableMessage(std::string_view table, std::string_view ownContents, std::string_view consequence) {
  // The consequence text goes straight before "Rename", so it needs its own closing space.
  return "The table " + std::string(table) +
         " holds the quotes of a symbol of that name, which an older version let a symbol take, not " +
         std::string(ownContents) + ". " + std::string(consequence) +
         "Rename or remove that table with a database tool; the program then makes its own.";
}
