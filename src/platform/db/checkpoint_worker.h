#pragma once
// Copies a WAL database's journal into its file on a thread of its own,
// through a connection of its own, so that the connection that writes (the
// window's thread's) neither waits for the copy nor for its syncs to disk.
// The copy is passive: it takes what was committed before it began, and
// never holds up the writer or its readers; the journal starts over at the
// next write after a copy that took all of it (that write syncs the
// journal's first page). A kill at any moment leaves the database whole:
// the next open replays the journal.
#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <thread>

namespace db {

class CheckpointWorker {
 public:
  CheckpointWorker() = default;
  // Ends a copy in the middle (the next one takes it up), and closes the
  // worker's connection once its thread has ended.
  ~CheckpointWorker();
  CheckpointWorker(const CheckpointWorker&) = delete;
  CheckpointWorker& operator=(const CheckpointWorker&) = delete;

  // Opens the worker's connection on the database; false when it cannot.
  bool Open(const std::filesystem::path& path);
  // Asks for a copy of what is committed now and returns at once: the
  // ticket of the copy, which Done tells about.
  uint64_t Request();
  // Whether a copy asked for by the ticket (or later) has ended, waiting at
  // most `wait` for it.
  bool Done(uint64_t ticket, std::chrono::milliseconds wait);

 private:
  void Run();

  sqlite3* db_ = nullptr;
  std::mutex mutex_;
  std::condition_variable wake_, ended_;
  uint64_t asked_ = 0;   // tickets given
  uint64_t copied_ = 0;  // the last ticket a finished copy began after
  bool stopping_ = false;
  std::thread thread_;  // started by the first request
};

}  // namespace db
