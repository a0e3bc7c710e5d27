// The database file held by this program: two programs on one database would
// write into each other's simulation tables and quote downloads, whatever
// application folders they run on.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "market_data/calendar_and_log.h"
#include "market_data/database_connection.h"
#include "market_data/schema.h"
#include "platform/db/db_error.h"
#include "platform/runtime/file_identity.h"
#include "platform/runtime/program_lock.h"
#include "platform/user/work_off_thread.h"

namespace {

// The lock on the database file itself, and the one on a file beside it
// under its name: a file put in the database's place (a backup restored, a
// sync tool's copy) is not the file locked, but it comes under the same name.
struct HeldDatabase {
  std::unique_ptr<rt::ProgramLock> file;
  std::unique_ptr<rt::ProgramLock> beside;
};

HeldDatabase& Held() {
  static HeldDatabase held;
  return held;
}

// SQLite keeps its working files beside the file a link leads to.
std::filesystem::path FileOf(const std::filesystem::path& database) {
  std::error_code unresolved;
  std::filesystem::path file = std::filesystem::weakly_canonical(database, unresolved);
  return unresolved ? database : file;
}

std::filesystem::path BesideLockOf(const std::filesystem::path& file) { return file.string() + ".lock"; }
std::filesystem::path JournalOf(const std::filesystem::path& file) { return file.string() + "-wal"; }

[[noreturn]] void RaiseInUse(const std::filesystem::path& database) {
  throw db::LastingFailure(db::kErrProviderFailure,
                           database.string() + " is in use by another Kestrovane program. Close that program first.");
}

[[noreturn]] void RaiseUnlockable(const std::filesystem::path& database, const rt::ProgramLock& lock) {
  throw db::LastingFailure(db::kErrProviderFailure, "The database file " + database.string() +
                                                        " could not be locked: " + lock.Failure() +
                                                        ". Choose a database on a disk that can lock files.");
}

// The beside lock's file records which database file, and which journal
// beside it, this program opened last: "dev ino dev ino" (0 0 for none).
using Opened = std::pair<rt::FileIdentity, rt::FileIdentity>;

std::optional<Opened> ReadOpened(const std::filesystem::path& lockFile) {
  std::ifstream in(lockFile);
  Opened opened;
  if (in >> opened.first.dev >> opened.first.ino >> opened.second.dev >> opened.second.ino) return opened;
  return std::nullopt;
}

// A journal left beside the file by a program that ended without closing
// it (killed, or the system stopped) belongs to the file it opened. When
// that file has been replaced since, the journal's pages are another
// file's: read into the new one they would damage it.
void RemoveJournalOfAReplacedFile(const std::filesystem::path& file) {
  const std::optional<Opened> opened = ReadOpened(BesideLockOf(file));
  const std::optional<rt::FileIdentity> journal = rt::IdentityOf(JournalOf(file));
  if (!opened || !journal || *journal != opened->second || rt::IdentityOf(file) == opened->first) return;
  LogError("The working files beside " + file.string() + " belonged to a file replaced since; they are removed.");
  std::filesystem::remove(JournalOf(file));
  std::filesystem::remove(file.string() + "-shm");
}

[[noreturn]] void RaiseSystemError(const std::filesystem::path& file) {
  throw std::system_error(errno, std::generic_category(), file.string());
}

// The data reaches the disk before the name moves, so that a crash leaves
// the old database or the new one, never a part of it.
void SyncToDisk(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) RaiseSystemError(file);
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  if (!synced) RaiseSystemError(file);
}

}  // namespace

void HoldDatabaseFile(const std::filesystem::path& database) {
  // The lock is on the database file itself, so every name that reaches it
  // (a hard link, a symlink, "..", a bind mount) meets it. SQLite's own
  // locks are fcntl locks, which a flock neither meets nor disturbs. Closing
  // any descriptor of a file drops this process's fcntl locks on it, so the
  // held one is let go only here, once the shared connection has left it.
  HeldDatabase& held = Held();
  if (held.file && held.file->Holds(database)) return;  // this program is on it already
  held = {};                                            // this program leaves the database it was on
  auto lock = std::make_unique<rt::ProgramLock>(database, rt::ProgramLock::Missing::Fail);
  if (lock->InUse()) RaiseInUse(database);
  if (lock->Unlockable()) RaiseUnlockable(database, *lock);
  if (!lock->Held()) {
    // A file that cannot be opened: the database's own open decides.
    LogError("The database lock on " + database.string() + " could not be taken: " + lock->Failure());
    return;
  }
  const std::filesystem::path file = FileOf(database);
  auto beside = std::make_unique<rt::ProgramLock>(BesideLockOf(file));
  if (beside->InUse()) RaiseInUse(database);
  if (beside->Unlockable()) RaiseUnlockable(database, *beside);
  // Without it (a folder that cannot be written) the database's own open decides.
  if (beside->Held()) RemoveJournalOfAReplacedFile(file);
  held = {std::move(lock), beside->Held() ? std::move(beside) : nullptr};
  RemoveCompactLeftovers(database);
}

void NoteDatabaseOpened(const std::filesystem::path& database) {
  const std::filesystem::path file = FileOf(database);
  if (!Held().beside || !Held().beside->Holds(BesideLockOf(file))) return;
  const rt::FileIdentity none;
  const rt::FileIdentity opened = rt::IdentityOf(file).value_or(none);
  const rt::FileIdentity journal = rt::IdentityOf(JournalOf(file)).value_or(none);
  // Written in place: the lock is on this very file.
  const int fd = ::open(BesideLockOf(file).c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return;  // a read-only lock file records nothing
  const std::string record = std::to_string(opened.dev) + " " + std::to_string(opened.ino) + " " +
                             std::to_string(journal.dev) + " " + std::to_string(journal.ino) + "\n";
  if (::write(fd, record.data(), record.size()) != static_cast<ssize_t>(record.size()))
    LogError("The database's lock file " + BesideLockOf(file).string() + " could not be written.");
  ::close(fd);
}

void ReplaceHeldDatabase(const std::filesystem::path& replacement, const std::filesystem::path& database) {
  // The syncs, and the close of the old file (whose blocks the system frees
  // then), take up to seconds on a large file: off the window's thread.
  user::RunOffThread([&] { SyncToDisk(replacement); });
  auto lock = std::make_unique<rt::ProgramLock>(replacement, rt::ProgramLock::Missing::Fail);
  if (!lock->Held()) throw std::runtime_error(replacement.string() + ": " + lock->Failure());
  std::filesystem::rename(replacement, database);
  // The lock beside stays: it is under the same name.
  std::unique_ptr<rt::ProgramLock> old = std::exchange(Held().file, std::move(lock));
  std::string unsynced;
  user::RunOffThread([&] {
    old.reset();  // the old file, without a name now, is let go
    // The database is replaced whatever follows: a folder that does not sync
    // leaves the rename to the system's own write-back.
    try {
      SyncToDisk(database.parent_path());
    } catch (const std::system_error& failed) {
      unsynced = failed.what();
    }
  });
  if (!unsynced.empty()) LogError("The folder of the compacted database was not synced: " + unsynced);
}
