/*
 * Injects write faults into the tests' shared database connection, limits file size, and drops
 * file-permission capabilities, each for as long as its object lives. InjectedWriteFault::Apply
 * sets its fault through SharedConnection at most once. Undo reverses it through cnDatabase if
 * that is still open, and the destructor calls Undo and swallows its exceptions. FileSizeLimit and
 * PermissionsEnforced save the process's previous limit or capabilities in their constructors and
 * restore them in their destructors.
 */
#include "support/write_faults.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>

#include "market_data/database_connection.h"

namespace testsupport {
namespace {

// Swaps the root pages of Missing_Days, a table keyed by its columns, and
// of one keyed by row number, as a damaged file may leave them: each then
// finds the other kind of page. Done twice, both are whole again.
void SwapMissingDaysPages(db::Connection& shared) {
  const std::string tables = "name IN ('Missing_Days', 'Missing_Days_pages')";
  // Setting each root page to the sum minus itself exchanges the two: roots 5 and 9 give a sum of
  // 14, so they become 9 and 5. With only one of the tables present, the sum is twice its root and
  // nothing moves.
  const std::string sum =
      shared.OpenRecordset("SELECT MIN(rootpage) + MAX(rootpage) FROM sqlite_master WHERE " + tables).Field(0).ToText();
  // The version is read before the schema edit so that it can be set one higher afterwards.
  const int64_t version = shared.OpenRecordset("PRAGMA schema_version").Field(0).ToInteger();
  shared.Execute("PRAGMA writable_schema = ON");
  shared.Execute("UPDATE sqlite_master SET rootpage = " + sum + " - rootpage WHERE " + tables);
  shared.Execute("PRAGMA writable_schema = OFF");
  shared.Execute("PRAGMA schema_version = " + std::to_string(version + 1));  // read the schema anew
}

// Takes the pages free inside the file: they are room for the writes too.
constexpr const char* kFreePagesTaken = "free_pages_taken";

}  // namespace

void InjectedWriteFault::Apply() {
  // applied_ also tells Undo whether there is anything to reverse.
  if (applied_) return;
  applied_ = true;
  db::Connection& shared = SharedConnection();
  switch (fault_) {
    case WriteFault::kDiskFull:
      shared.Execute(std::string("CREATE TABLE [") + kFreePagesTaken + "] ([x] TEXT)");
      // Free pages would take new rows without growing the file, so they are filled first and the
      // cap below then bounds the real growth.
      while (shared.OpenRecordset("PRAGMA freelist_count").Field(0).ToInteger() > 0)
        shared.Execute(std::string("INSERT INTO [") + kFreePagesTaken + "] VALUES (hex(zeroblob(1000)))");
      // With 100 pages and sparePages_ of 2, the cap is 102, so the third new page fails.
      shared.Execute("PRAGMA max_page_count = " +
                     std::to_string(shared.OpenRecordset("PRAGMA page_count").Field(0).ToInteger() + sparePages_));
      break;
    case WriteFault::kReadOnly: shared.Execute("PRAGMA query_only = 1"); break;
    case WriteFault::kLockHeld:
      // The second connection's open write transaction holds the file's lock until Undo resets it.
      lockHolder_ = std::make_unique<db::Connection>();
      lockHolder_->Open(shared.Path());
      lockHolder_->BeginTrans();
      lockHolder_->Execute("CREATE TABLE [lock_holder] ([x] INTEGER)");
      // A 20 ms wait makes the shared connection fail soon instead of waiting for the lock.
      shared.Execute("PRAGMA busy_timeout = 20");
      break;
    case WriteFault::kDamagedTable:
      shared.Execute(
          "CREATE TABLE [Missing_Days] ([Symbol] TEXT, [DamnDate] DATETIME, PRIMARY KEY ([Symbol], [DamnDate]))");
      shared.Execute("CREATE TABLE [Missing_Days_pages] ([x] INTEGER)");
      SwapMissingDaysPages(shared);
      break;
    case WriteFault::kFileReplaced:
      // A fresh file takes the path, while the shared connection still has the old one open. Undo
      // leaves this in place.
      db::CreateDatabaseFile(shared.Path().string() + ".backup");
      std::filesystem::rename(shared.Path().string() + ".backup", shared.Path());
      break;
  }
}

InjectedWriteFault::~InjectedWriteFault() {
  try {
    Undo();
  } catch (const std::exception&) {
    // The test's database is going away with it.
  }
}

void InjectedWriteFault::Undo() {
  if (!applied_) return;
  applied_ = false;
  // The lock is released before the check below, so it goes even when the database is already
  // closed.
  if (lockHolder_) lockHolder_.reset();  // closing rolls its transaction back
  if (!cnDatabase || !cnDatabase->IsOpen()) return;
  switch (fault_) {
    case WriteFault::kDiskFull:
      cnDatabase->Execute("PRAGMA max_page_count = 1073741823");
      cnDatabase->Execute(std::string("DROP TABLE IF EXISTS [") + kFreePagesTaken + "]");
      break;
    case WriteFault::kReadOnly: cnDatabase->Execute("PRAGMA query_only = 0"); break;
    case WriteFault::kLockHeld: cnDatabase->Execute("PRAGMA busy_timeout = 5000"); break;
    case WriteFault::kDamagedTable: SwapMissingDaysPages(*cnDatabase); break;
    case WriteFault::kFileReplaced: break;
  }
}

const char* InjectedWriteFault::Cause() const {
  switch (fault_) {
    case WriteFault::kDiskFull: return "the disk is full";
    case WriteFault::kReadOnly: return "is read-only";
    case WriteFault::kLockHeld: return "is in use by another connection";
    case WriteFault::kDamagedTable: return "Unrecognized database format";
    case WriteFault::kFileReplaced: return "was replaced or removed while Kestrovane had it open";
  }
  return "";
}

const char* InjectedWriteFault::Name() const {
  switch (fault_) {
    case WriteFault::kDiskFull: return "disk full";
    case WriteFault::kReadOnly: return "read-only";
    case WriteFault::kLockHeld: return "lock held";
    case WriteFault::kDamagedTable: return "damaged table";
    case WriteFault::kFileReplaced: return "file replaced";
  }
  return "";
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of the signal ending the process
  ::getrlimit(RLIMIT_FSIZE, &previous_);
  // Only the soft limit is lowered; the hard limit stays, so the destructor can raise it again.
  rlimit limit{bytes, previous_.rlim_max};
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &previous_); }

PermissionsEnforced::PermissionsEnforced(bool ownership) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  // If reading the capabilities fails, nothing is changed.
  if (::syscall(SYS_capget, &header, saved_) != 0) return;
  __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
  // Without these capabilities, file permission bits apply even to a privileged process. All three
  // capabilities lie in the first 32 bits, so only the first data word is touched.
  lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
  if (ownership) lowered[0].effective &= ~(1u << CAP_CHOWN);
  lowered_ = ::syscall(SYS_capset, &header, lowered) == 0;
}

PermissionsEnforced::~PermissionsEnforced() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  // The saved set is restored only if lowering succeeded.
  if (lowered_) ::syscall(SYS_capset, &header, saved_);
}

}  // namespace testsupport
