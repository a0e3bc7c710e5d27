#pragma once
// An older version let a symbol take the name of one of the program's own
// tables for its quote table. The program's statements on such a table fail
// with a bare "no such column"; these name the cause and the remedy instead.
#include <string>
#include <string_view>

#include "platform/db/connection.h"

// True when the table holds quotes instead of the program's rows: it has no
// column `ownColumn`. A probe that fails itself says nothing.
bool HoldsQuotesInstead(db::Connection& connection, std::string_view table, std::string_view ownColumn);

// "The table <table> holds the quotes of a symbol of that name, ... not
// <ownContents>. <consequence>Rename or remove that table ..."
std::string TakenTableMessage(std::string_view table, std::string_view ownContents, std::string_view consequence = "");
