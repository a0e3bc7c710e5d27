/*
 * Runs the journal copies declared in the header. Request hands out rising tickets and starts the
 * thread on first use; Run copies, then marks every ticket asked before that copy as done; Done
 * waits on ended_ until copied_ reaches a ticket. The destructor stops, interrupts, joins and then
 * closes.
 */
#include "platform/db/checkpoint_worker.h"

namespace db {

CheckpointWorker::~CheckpointWorker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  // Interrupting a copy under way keeps the join from waiting for it to finish.
  if (db_) sqlite3_interrupt(db_);
  if (thread_.joinable()) thread_.join();
  sqlite3_close_v2(db_);
}

bool CheckpointWorker::Open(const std::filesystem::path& path) {
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK &&
      sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) == SQLITE_OK)
    return true;
  sqlite3_close_v2(db_);
  db_ = nullptr;
  return false;
}

uint64_t CheckpointWorker::Request() {
  uint64_t ticket;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ticket = ++asked_;
    // Started under the lock, so two requests at once start only one thread.
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
  return ticket;
}

bool CheckpointWorker::Done(uint64_t ticket, std::chrono::milliseconds wait) {
  std::unique_lock<std::mutex> lock(mutex_);
  return ended_.wait_for(lock, wait, [&] { return copied_ >= ticket; });
}

void CheckpointWorker::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return asked_ > copied_ || stopping_; });
    if (stopping_) return;
    // One copy answers every ticket asked so far: tickets 3 to 5 asked during copy 2 are all done
    // when copied_ becomes 5.
    const uint64_t ticket = asked_;
    lock.unlock();
    // A copy that fails (a full disk, another copy running) counts as made:
    // the next request makes it again, or the last connection to close.
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    lock.lock();
    copied_ = ticket;
    ended_.notify_all();
  }
}

}  // namespace db
