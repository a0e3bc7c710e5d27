#pragma once
// The simulation table's key: one row per AcquireDate, Symbol and
// Positioning. It is a unique index of its own rather than the table's
// primary key, so that the rows lie in the order a Select run finds them,
// symbol by symbol, while the key runs by day: the run appends its winners
// and builds the key once at its end, in one sorted pass, instead of placing
// every winner among the rows of every symbol stored before it.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/db/connection.h"

namespace simulation {

// The key's columns, in its order.
inline constexpr const char* kKeyColumns = "[AcquireDate], [Symbol], [Positioning]";

// How a table is keyed: by a key index of its own, by its primary key (a
// table made before the key had an index of its own), or not at all (a
// Select run is storing into it, or was killed before its end).
enum class TableKey { kNone, kOwnIndex, kPrimaryKey };
TableKey KeyOf(db::Connection& connection, const std::string& table);

// Builds the table's key index unless the table has a key. A key that rows
// share keeps its first row: the later ones are deleted first, and the text
// of the refusal is returned ("" when every row kept its place). Errors
// pass on, the table unchanged.
// The group that removes such rows holds a share of the connection.
std::string KeyTable(const std::shared_ptr<db::Connection>& connection, const std::string& table);
// Drops the key index, when the table has one.
void DropTableKey(db::Connection& connection, const std::string& table);

// While it lives, the connection's page cache is small (8 MB): work that
// takes the whole cache in one step that does not yield (a piece of the
// key's sort, the pages a commit writes) stays within a few hundredths of a
// second.
class SmallPageCache {
 public:
  explicit SmallPageCache(db::Connection& connection);
  ~SmallPageCache();
  SmallPageCache(const SmallPageCache&) = delete;
  SmallPageCache& operator=(const SmallPageCache&) = delete;

 private:
  db::Connection& connection_;
  int64_t saved_;
};

// Whether a table or an index has the name, in any letter case (tables and
// indexes share one name space).
bool NameTaken(db::Connection& connection, const std::string& name);

}  // namespace simulation
