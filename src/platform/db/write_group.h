#pragma once
// Rows written in groups: the group is one transaction, opened by its first
// row and committed by Commit; what is not committed when the group ends is
// rolled back. A row is one statement, which the database undoes alone when
// it fails, so the rows before it stay in the group. A commit per group
// instead of per row is what lets a loop write tens of thousands of rows a
// second; a crash loses at most the group that is open.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/connection.h"

namespace db {

class WriteGroup {
 public:
  // The group holds a share of its connection: a yield inside one of its
  // rows may drop every other share, and the group still ends on it.
  explicit WriteGroup(std::shared_ptr<Connection> connection) : connection_(std::move(connection)) {}
  // Rolls back what was not committed, and never raises: the rows of a
  // half-done step must not pass as written, and a commit that fails must
  // be told, which only Commit can do.
  ~WriteGroup();
  WriteGroup(const WriteGroup&) = delete;
  WriteGroup& operator=(const WriteGroup&) = delete;

  // Runs one row's statement in the group: the rows it changed. When it
  // fails nothing of it stays and the error passes on to the caller.
  int64_t Row(const std::string& sql, const std::vector<Value>& parameters);

  // Commits the rows written so far; the next row opens a new group. A
  // commit that fails rolls the group back and raises its error, as does a
  // group that the database has already rolled back after an earlier error.
  void Commit();
  // Undoes the rows written since the last commit; the next row opens a new group.
  void Rollback();
  // Rows written in the open group.
  size_t Rows() const { return rows_; }

 private:
  std::shared_ptr<Connection> connection_;
  int level_ = 0;  // the group's transaction level; 0 while no group is open
  size_t rows_ = 0;
};

}  // namespace db
