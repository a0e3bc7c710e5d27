// The main window's way to its chart, query and About windows.
#include "ui/about_window.h"
#include "ui/chart_window.h"
#include "ui/handler_guard.h"
#include "ui/main_window.h"
#include "ui/query_window.h"

namespace ui {

// Connects the Graph button and the About and Query menu items to their handlers; the chart and
// query windows are made on first demand and reused, while About is built anew for each click.
void frmMain::ConnectSecondaryWindows() {
  OnCommand(cmdGraph, [this] { cmdGraph_Click(); });
  OnCommand(Menu("mnuAbout"), [this] { mnuAbout_Click(); });
  OnCommand(Menu("mnuQuery"), [this] { mnuQuery_Click(); });
}

frmChart* frmMain::LoadedChartWindow() const {
  // A chart window that reports itself unloaded counts as absent, so ChartWindow makes a new one.
  return chartWindow_ && !chartWindow_->Unloaded() ? chartWindow_.data() : nullptr;
}

frmChart& frmMain::ChartWindow() {
  if (!LoadedChartWindow()) chartWindow_ = new frmChart(*this);
  return *chartWindow_;
}

frmQuery* frmMain::LoadedQueryWindow() const { return queryWindow_.data(); }

frmQuery& frmMain::QueryWindow() {
  if (!queryWindow_) queryWindow_ = new frmQuery(*this);
  return *queryWindow_;
}

void frmMain::mnuAbout_Click() {
  frmAbout about(this);
  // When the showAboutModally hook is set, it shows the dialog in place of exec.
  if (showAboutModally) showAboutModally(about);
  else about.exec();
}

void frmMain::mnuQuery_Click() {
  frmQuery& query = QueryWindow();
  query.show();
  query.raise();
  query.activateWindow();
}

}  // namespace ui
