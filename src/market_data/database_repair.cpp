// Compact and Repair: the database file checked and compacted on a connection
// no other shares, serving the window between the steps of its statements.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "market_data/database_connection.h"
#include "market_data/schema.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/sql_text.h"
#include "platform/user/user_services.h"

namespace {

constexpr const char* kCompactingPrefix = "Compacting and repairing the database: ";

// The file a link names is the one compacted and replaced, not the link.
std::filesystem::path NamedFile(const std::filesystem::path& path) {
  std::error_code unresolved;
  std::filesystem::path file = std::filesystem::weakly_canonical(path, unresolved);
  return unresolved ? path : file;
}

// Written beside the file, so that one rename puts it in the file's place.
std::filesystem::path CompactCopyOf(const std::filesystem::path& file) { return file.string() + ".compacting"; }

// A journal beside the file (there is none once the last connection has
// closed cleanly) would be replayed into the compact copy put in its place.
bool JournalLeftBeside(const std::filesystem::path& file) {
  for (const char* suffix : {"-wal", "-journal"}) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file.string() + suffix, ec);
    if (!ec && size > 0) return true;
  }
  return false;
}

// A file reached by more than one name (a hard link) is compacted in place:
// a copy renamed over one name would leave the others on the old file.
bool HardLinked(const std::filesystem::path& file) {
  std::error_code ec;
  return std::filesystem::hard_link_count(file, ec) > 1 && !ec;
}

// Compact writes into the file (the removal of old winners); the database
// would only say "disk I/O error". (A read-only folder fails the file's
// open, which names it.)
void RequireWritable(const std::filesystem::path& file) {
  // The effective rights, which are the ones the writes use.
  if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EROFS))
    throw db::LastingFailure(db::kErrProviderFailure, "The database file '" + file.string() + "' is read-only.");
}

void Show(const CompactSteps& steps, const std::string& step) {
  if (steps.showStatus) steps.showStatus(kCompactingPrefix + step);
}

[[noreturn]] void RaiseDamaged() { db::Raise(db::kErrProviderFailure, "The database file is damaged."); }

bool Checked(db::Connection& cn, const std::string& pragma) {
  db::Recordset check = cn.OpenRecordset(pragma);
  return !check.Eof() && check.Field(0).ToText() == "ok";
}

int64_t PragmaValue(db::Connection& cn, const char* name) {
  return cn.OpenRecordset(std::string("PRAGMA ") + name).Field(0).ToInteger();
}

// What the checks of one table each cannot see, a page that no table
// reaches or that two reach, shows in the count: every page is in one
// table, in the list of free pages, or is the one that holds the byte the
// file's locks use.
bool EveryPageCounted(db::Connection& cn) {
  try {
    const int64_t pages = PragmaValue(cn, "page_count");
    const int64_t lockPage = (int64_t{1} << 30) / PragmaValue(cn, "page_size") + 1;
    const int64_t used = cn.OpenRecordset("SELECT SUM(pageno) FROM dbstat WHERE aggregate = TRUE").Field(0).ToInteger();
    return used + PragmaValue(cn, "freelist_count") + (pages >= lockPage ? 1 : 0) == pages;
  } catch (const std::exception&) {
    return false;  // a library without the page statistics: the whole file's check decides
  }
}

bool TableChecked(db::Connection& cn, const std::string& table) {
  // A name that reads as a number would be taken for the count of errors
  // to list, and the whole file checked.
  const size_t sign = !table.empty() && (table[0] == '+' || table[0] == '-') ? 1 : 0;
  if (table.size() > sign && table.find_first_not_of("0123456789", sign) == std::string::npos) return false;
  try {
    return Checked(cn, "PRAGMA integrity_check('" + db::SqlText(table) + "')");
  } catch (const std::exception&) {
    return false;  // the whole file's check says what is wrong
  }
}

// A damaged file is left alone rather than compacted further. A check of
// the whole file reads all of it in one step that cannot yield (a second on
// a large file): each table is checked on its own, with its indexes, and the
// whole file only when one fails or the pages do not add up.
void CheckEveryTable(db::Connection& cn, const CompactSteps& steps) {
  std::vector<std::string> tables{"sqlite_master"};  // with the list of free pages
  db::Recordset rows = cn.OpenRecordset("SELECT name FROM sqlite_master WHERE type = 'table' AND rootpage > 0");
  for (; !rows.Eof(); rows.MoveNext()) tables.push_back(rows.Field(0).ToText());
  bool whole = true;
  for (size_t i = 0; i < tables.size() && whole; ++i) {
    Show(steps, "checking table " + std::to_string(i + 1) + " of " + std::to_string(tables.size()) + " ...");
    user::DoEvents();
    whole = TableChecked(cn, tables[i]);
  }
  if (whole && EveryPageCounted(cn)) return;
  Show(steps, "checking the whole file ...");
  if (!Checked(cn, "PRAGMA integrity_check")) RaiseDamaged();
}

// Makes the copy, empty, with the file's owner and group, so that whoever
// owns the database may still write it once the copy takes its place. False
// (and no copy) when they cannot be given to it (this user may not give a
// file away).
bool MadeCopyOwnedAsFile(const std::filesystem::path& file, const std::filesystem::path& copy) {
  struct stat owned {};
  if (::stat(file.c_str(), &owned) != 0) throw std::system_error(errno, std::generic_category(), file.string());
  const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), copy.string());
  const bool given = ::fchown(fd, owned.st_uid, owned.st_gid) == 0;
  ::close(fd);
  if (!given) std::filesystem::remove(copy);
  return given;
}

// "370 MB", or "420 KB" for a small file; rounded up for room needed.
std::string SizeText(uint64_t bytes, bool roundedUp) {
  const uint64_t unit = bytes >= 10000000 ? 1000000 : 1000;
  return std::to_string((bytes + (roundedUp ? unit - 1 : 0)) / unit) + (unit == 1000 ? " KB" : " MB");
}

// The copy holds every page in use; the database would only say it "cannot grow".
void RequireRoomForCopy(db::Connection& cn, const std::filesystem::path& copy) {
  const uint64_t needed = static_cast<uint64_t>(PragmaValue(cn, "page_count") - PragmaValue(cn, "freelist_count")) *
                          static_cast<uint64_t>(PragmaValue(cn, "page_size"));
  struct statvfs disk {};
  if (::statvfs(copy.parent_path().c_str(), &disk) != 0) return;  // the copy's writes say why
  std::error_code none;
  const std::uintmax_t written = std::filesystem::file_size(copy, none);
  const uint64_t free = static_cast<uint64_t>(disk.f_bavail) * disk.f_frsize + (none ? 0 : written);
  if (free < needed)
    throw db::LastingFailure(db::kErrProviderFailure, "There is no room on the disk for the compacted copy '" +
                                                          copy.string() + "': it needs about " +
                                                          SizeText(needed, true) + ", and " + SizeText(free, false) +
                                                          " are free.");
}

// Checks the file, runs the caller's step, and writes the file's compact
// copy (`copy` names it once it is made), whole once this returns; where no
// copy may be made, or one cannot keep the file's owner, compacts the file
// in place and returns false.
bool CheckAndCompact(const std::filesystem::path& file, bool mayCopy, const CompactSteps& steps,
                     std::filesystem::path& copy) {
  db::Connection cn;
  cn.OpenExclusive(file);
  // The statements read the whole file: seconds on a large one.
  cn.SetYieldHook(user::DoEvents);
  CheckEveryTable(cn, steps);
  if (steps.beforeCopy) steps.beforeCopy(cn);
  // No other program holds the file now: what is beside it was left by a kill.
  RemoveCompactLeftovers(file);
  if (!mayCopy || !MadeCopyOwnedAsFile(file, CompactCopyOf(file))) {
    Show(steps, "compacting in place ...");
    cn.Execute("VACUUM");
    cn.Close();
    return false;
  }
  copy = CompactCopyOf(file);
  RequireRoomForCopy(cn, copy);
  Show(steps, "copying ...");
  // Into a new file, not in place: SQLite writes an in-place result back
  // over the file in one step that cannot yield (seconds on a large file),
  // and the copy takes a third of the time. The copy's data reaches the disk
  // afterwards, off the window's thread; the file's own writes (its journal
  // emptied at the close) keep their syncs.
  struct CopySyncedLater {
    db::Connection& cn;
    explicit CopySyncedLater(db::Connection& connection) : cn(connection) { cn.Execute("PRAGMA synchronous=OFF"); }
    ~CopySyncedLater() {
      try {
        cn.Execute("PRAGMA synchronous=NORMAL");
      } catch (const std::exception&) {
        // A connection that fails here fails its close too.
      }
    }
  };
  try {
    const CopySyncedLater later(cn);
    cn.Execute("VACUUM INTO '" + db::SqlText(copy.string()) + "'");
  } catch (const std::exception&) {
    RequireRoomForCopy(cn, copy);  // the disk filled meanwhile
    throw;
  }
  cn.Close();
  return true;
}

}  // namespace

void RemoveCompactLeftovers(const std::filesystem::path& database) {
  const std::filesystem::path copy = CompactCopyOf(NamedFile(database));
  for (const std::string& name : {copy.string() + "-journal", copy.string()}) {
    std::error_code ignored;
    std::filesystem::remove(name, ignored);
  }
}

void RepairDatabase(const std::string& strPath, const CompactSteps& steps) {
  std::filesystem::path copy;  // once it is made
  try {
    const std::filesystem::path path = ResolveDatabasePath(strPath);
    HoldDatabaseFile(path);
    const std::filesystem::path file = NamedFile(path);
    RequireWritable(file);
    if (!CheckAndCompact(file, !HardLinked(file), steps, copy)) return;
    if (JournalLeftBeside(file))
      db::Raise(db::kErrProviderFailure, "The database file's journal could not be emptied into it.");
    std::filesystem::permissions(copy, std::filesystem::status(file).permissions());
    Show(steps, "writing the copy to the disk ...");
    ReplaceHeldDatabase(copy, file);
  } catch (const std::exception& failed) {
    std::error_code ignored;
    if (!copy.empty()) std::filesystem::remove(copy, ignored);
    // The database's own words say why: another program holding the file, a damaged file.
    user::MsgBox(std::string("An error occurred while repairing the database.\r\n") + failed.what(), user::kCritical,
                 user::kApplicationTitle);
  }
}
