// The menu items of the simulation, symbol-list, database, report and help
// commands: their connection, and Help > Contents.
#include <filesystem>

#include "platform/user/user_services.h"
#include "ui/handler_guard.h"
#include "ui/main_window.h"
#include "ui/startup.h"

namespace ui {

// Each menu item is looked up by its object name and tied to its handler through OnCommand; every
// handler reaches back into this window through the captured this pointer.
void frmMain::ConnectMenus() {
  auto onMenu = [this](const char* name, std::function<void()> handler) { OnCommand(Menu(name), std::move(handler)); };
  onMenu("mnuNewSimulation", [this] { mnuNewSimulation_Click(); });
  onMenu("mnuOpenSim", [this] { mnuOpenSim_Click(); });
  onMenu("mnuOpenSymbols", [this] { mnuOpenSymbols_Click(); });
  onMenu("mnuSaveSymbols", [this] { mnuSaveSymbols_Click(); });
  onMenu("mnuImportStocks", [this] { mnuImportStocks_Click(); });
  onMenu("mnuRepairDB", [this] { mnuRepairDB_Click(); });
  onMenu("mnuRemoveEmptyTables", [this] { mnuRemoveEmptyTables_Click(); });
  onMenu("mnuReportAllStocks", [this] { mnuReportAllStocks_Click(); });
  onMenu("mnuReportStockperDay", [this] { mnuReportStockperDay_Click(); });
  onMenu("mnuReportSimSum", [this] { mnuReportSimSum_Click(); });
  onMenu("mnuContents", [this] { mnuContents_Click(); });
}

// The help file comes from AppHelpFile, and an empty name means no help at all, so a message
// replaces the help window.
void frmMain::mnuContents_Click() {
  const std::string& helpFile = AppHelpFile();
  if (helpFile.empty()) {
    user::MsgBox("Unable to display Help Contents. There is no Help associated with this project.",
                 user::kOKOnly | user::kInformation, S(windowTitle()));
    return;
  }
  // When the desktop shows the contents, nothing else happens; otherwise the message below
  // explains why.
  if (user::User().ShowHelpContents(helpFile)) return;
  // Name the page, so that the user can open it another way.
  std::error_code ec;
  // The error_code form of exists does not throw, and a failed check yields false, so an
  // unreadable path is reported as a missing help file.
  user::MsgBox(std::filesystem::exists(helpFile, ec)
                   ? "No program to show the help was found. Open the help file with a web browser:\r\n" + helpFile
                   : "The help file is missing:\r\n" + helpFile,
               user::kOKOnly | user::kInformation, S(windowTitle()));
}

}  // namespace ui
