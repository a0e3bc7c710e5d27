// The one way a command of the main window starts: while work serves the
// window, the command is refused, waited for or let through as
// work_in_progress.h decides; otherwise it runs as work itself, so that its
// own yields (dialogs, downloads, statements) keep every other command out.
#include "platform/user/user_services.h"
#include "ui/handler_guard.h"
#include "ui/main_window.h"
#include "ui/work_in_progress.h"

namespace ui {

void frmMain::OnCommand(QAction* item, std::function<void()> handler) {
  connect(item, &QAction::triggered, this, [this, item, handler = std::move(handler)] {
    if (RunInProgress() && DuringWork(S(item->objectName())) == CommandDuringWork::kRefused && item->isCheckable())
      item->setChecked(!item->isChecked());  // the item ticked itself before it was refused
    RunCommand(S(item->objectName()), S(item->text()), handler);
  });
}

void frmMain::OnCommand(QPushButton* button, std::function<void()> handler) {
  connect(button, &QPushButton::clicked, this, [this, button, handler = std::move(handler)] {
    RunCommand(S(button->objectName()), S(button->text()), handler);
  });
}

bool frmMain::RunCommand(const std::string& name, const std::string& caption, const std::function<void()>& handler) {
  const CommandDuringWork rule = DuringWork(name);
  if (rule != CommandDuringWork::kRefused) {
    RunHandler(handler);
    return true;
  }
  if (RefusedDuringRun(CommandCaption(name, caption))) return false;
  RunAsWork([&] { RunHandler(handler); });
  return true;
}

std::string frmMain::CommandCaption(const std::string& name, const std::string& caption) {
  // Captions that do not name their command well by themselves.
  if (name == "mnuReportSimSum") return "Simulation Summary by Symbol";
  if (name == "cmdHistoryTable") return "Simulation History's \"...\"";
  if (name == "cmdSimulate") return "Simulate";
  return caption;
}

bool frmMain::RefusedDuringRun(const std::string& command) {
  if (!RunInProgress()) return false;
  user::MsgBox(RefusedDuringWorkText(command), user::kOKOnly | user::kInformation, user::kApplicationTitle);
  return true;
}

void frmMain::RunEngineWork(const std::function<void(clsResearch&)>& work) {
  std::shared_ptr<clsResearch> engine = objResearch;  // the work's own share
  if (!engine) return;
  RunAsWork([&] { work(*engine); });
}

void frmMain::RunAsWork(const std::function<void()>& work) {
  try {
    auto counted = work_.Begin();
    work();
  } catch (...) {
    CloseIfAskedDuringWork();
    throw;
  }
  CloseIfAskedDuringWork();
}

void frmMain::CloseIfAskedDuringWork() {
  if (RunInProgress() || !closeWhenRunEnds_) return;
  closeWhenRunEnds_ = false;
  ShutDown();
  hide();
}

void frmMain::ShowWorkState(bool busy) {
  // ">" shows what it would do now, on every tab: nothing while work runs.
  cmdSimulate->setEnabled(simulateWanted_ && !busy);
}

void frmMain::EnableSimulate(bool enabled) {
  simulateWanted_ = enabled;
  ShowWorkState(RunInProgress());
}

}  // namespace ui
