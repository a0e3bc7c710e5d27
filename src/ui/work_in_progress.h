#pragma once
// Work that serves the window while it runs (a run, a sweep, an import,
// Compact, the chart's index load, a report, the Internet test) is counted
// here, and here is decided what a command of the window may do meanwhile:
// refused with one message, waited for, or open because it cannot reach
// what the work uses.
#include <functional>
#include <string>

namespace ui {

enum class CommandDuringWork {
  kRefused,  // told that it cannot be used now; nothing of it runs
  kOpen,     // runs: it shows or sets nothing the work reads
  kWaits,    // carried out once the work has ended (closing the program)
};

// What the command of a menu item or push button (by its object name) may
// do while work runs. A command that is not named here is refused, so a
// command added later cannot reach the engine under running work.
CommandDuringWork DuringWork(const std::string& command);

// The message of a refused command; `command` is its caption.
std::string RefusedDuringWorkText(const std::string& command);

class WorkInProgress {
 public:
  // Counts work for its life. Work inside other work (the Trade stage after
  // a Select, the compact before a sweep) is part of the outer one.
  class Scope {
   public:
    explicit Scope(WorkInProgress& work);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    WorkInProgress& work_;
  };

  [[nodiscard]] Scope Begin() { return Scope(*this); }
  bool Busy() const { return depth_ > 0; }
  // Told when the first work begins (true) and when the last ends (false).
  void OnChange(std::function<void(bool busy)> listener) { listener_ = std::move(listener); }

 private:
  int depth_ = 0;
  std::function<void(bool)> listener_;
};

}  // namespace ui
