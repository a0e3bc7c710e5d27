#include "ui/work_in_progress.h"

#include <map>

namespace ui {
namespace {

// Viewing the results, the help and About, the run's own Pause and Stop, and
// a copy of the running sweep's report change nothing a run reads. Closing
// waits for the work to unwind. Every other command is refused.
const std::map<std::string, CommandDuringWork>& Commands() {
  static const std::map<std::string, CommandDuringWork> commands = {
      {"mnuResults", CommandDuringWork::kOpen}, {"mnuContents", CommandDuringWork::kOpen},
      {"mnuAbout", CommandDuringWork::kOpen},   {"cmdPauseSim", CommandDuringWork::kOpen},
      {"cmdStopSim", CommandDuringWork::kOpen}, {"cmdShowProgress", CommandDuringWork::kOpen},
      {"mnuExit", CommandDuringWork::kWaits},
  };
  return commands;
}

}  // namespace

CommandDuringWork DuringWork(const std::string& command) {
  const auto found = Commands().find(command);
  return found == Commands().end() ? CommandDuringWork::kRefused : found->second;
}

std::string RefusedDuringWorkText(const std::string& command) {
  return command + " cannot be used while a simulation or another command is running. " +
         "Stop the run or wait until it ends.";
}

WorkInProgress::Scope::Scope(WorkInProgress& work) : work_(work) {
  if (work_.depth_++ == 0 && work_.listener_) work_.listener_(true);
}

WorkInProgress::Scope::~Scope() {
  if (--work_.depth_ == 0 && work_.listener_) work_.listener_(false);
}

}  // namespace ui
