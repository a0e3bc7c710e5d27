// The main window's life: the load sequence, the first activation with the
// tutorial notice, the busy-pointer rule, the menus of this window, and the
// shut-down that releases the engine and the shared connection.
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>

#include "market_data/calendar_and_log.h"
#include "market_data/database_connection.h"
#include "market_data/run_parameters.h"
#include "platform/registry/registry_access.h"
#include "platform/user/user_services.h"
#include "ui/handler_guard.h"
#include "ui/main_window.h"
#include "ui/resources.h"
#include "ui/results_window.h"
#include "ui/settings_files.h"

namespace ui {
namespace {

// Shown when the engine's database test fails; when the engine names a cause, it follows this text
// after a blank line.
constexpr const char* kDatabaseTestFailed = "Database Does Not Exist or Incorrect Database in Use.";
// Registry path under which the value "TUT" records whether the tutorial notice is skipped at
// start.
constexpr const char* kTutorialKey = "Software\\Q_ZOLT\\";

// Called between load steps and after a pointer change so that the window is served while the
// sequence goes on.
void Yield() { user::DoEvents(); }

// Runs one step of the load sequence; an error is shown and the load goes on.
void LoadStep(const std::function<void()>& step) {
  // Only std::exception is caught and shown; any other exception leaves the step and ends the
  // whole load.
  try {
    step();
  } catch (const std::exception& error) {
    ShowError(error);
  }
}

// Empties the list, adds the items in the given order and leaves nothing chosen; callers that want
// a default set index 0 afterwards.
void Refill(QComboBox* combo, std::initializer_list<const char*> items) {
  combo->clear();
  for (const char* item : items) combo->addItem(item);
  combo->setCurrentIndex(-1);
}

// An event filter that runs one callback when the pointer moves over or enters its widget.
class PointerWatcher : public QObject {
 public:
  PointerWatcher(QObject* parent, std::function<void()> onMove) : QObject(parent), onMove_(std::move(onMove)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Enter counts too, so the pointer rule applies as soon as the pointer crosses into the
    // widget, before any movement inside it.
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) onMove_();
    // The base filter's answer is passed on, so the widget still receives every event it watches.
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> onMove_;
};

}  // namespace

void frmMain::ConnectWindow() {
  // Each menu item and run button is connected through OnCommand, so RunCommand's refusal during
  // work applies to all of them.
  auto onMenu = [this](const char* name, std::function<void()> handler) { OnCommand(Menu(name), std::move(handler)); };
  onMenu("mnuExit", [this] { mnuExit_Click(); });
  onMenu("mnuResults", [this] { mnuResults_Click(); });
  onMenu("mnuOptions", [this] { mnuOptions_Click(); });
  onMenu("mnuSaveStartup", [this] { mnuSaveStartup_Click(); });
  onMenu("mnuUseInternet", [this] { mnuUseInternet_Click(); });

  OnCommand(cmdSimulate, [this] { cmdSimulate_Click(); });
  OnCommand(cmdPauseSim, [this] { cmdPauseSim_Click(); });
  OnCommand(cmdStopSim, [this] { cmdStopSim_Click(); });
  OnCommand(Button("cmdHistoryTable"), [this] { cmdHistoryTable_Click(); });
  work_.OnChange([this](bool busy) { ShowWorkState(busy); });

  // When the user hides the results window, the menu item's check mark is cleared so that it
  // matches what is shown.
  frmResults::SetHiddenByUserHandler([this] { Menu("mnuResults")->setChecked(false); });

  auto watch = [this](QWidget* widget, std::function<void()> onMove) {
    // Without mouse tracking, move events would only arrive while a button is held down.
    widget->setMouseTracking(true);
    // The watcher is parented to its widget and is deleted with it.
    widget->installEventFilter(new PointerWatcher(widget, std::move(onMove)));
  };
  watch(cmdSimulate, [this] { cmdSimulate_MouseMove(); });
  watch(cmdStopSim, [this] { cmdStopSim_MouseMove(); });
  watch(cmdPauseSim, [this] { cmdPauseSim_MouseMove(); });
  watch(centralWidget(), [this] { Form_MouseMove(); });
}

// The first three lists are left with nothing chosen; the stop and price-update lists hold one
// rule each, which is chosen at once.
void frmMain::FillLists() {
  Refill(Combo("cboSelectMarket"), {"ny", "ns", "am"});
  Yield();
  Refill(Combo("cboSelectPositioning"), {"LONG", "SHORT"});
  Yield();
  Refill(Combo("cboTypeOfPurchase"), {"Market", "Limit", "Stop"});
  Yield();
  Refill(Combo("cboInitialStop"), {"Previous Day's Low/High"});
  Combo("cboInitialStop")->setCurrentIndex(0);
  Yield();
  Refill(Combo("cboPriceUpdate"), {"New Extreme Low/High"});
  Combo("cboPriceUpdate")->setCurrentIndex(0);
  Yield();
}

void frmMain::Form_Load() {
  tabResearch->setCurrentIndex(0);
  // The three tabs are Select, Trade and Portfolio, all enabled again after a run may have locked
  // them.
  for (int tab = 0; tab <= 2; ++tab) tabResearch->setTabEnabled(tab, true);
  Yield();

  Widget("dteSimDate", 0)->setEnabled(true);
  Widget("dteSimDate", 1)->setEnabled(true);
  SetRunLockEnabled(true);
  EnableSimulate(true);
  // The design state goes in first; the settings files loaded below overwrite only what they hold.
  ApplyControlLines(designState_, controls_, true, 0);
  Yield();

  Text("txtSelection")->clear();
  for (const char* range : {"txtMACDMin", "txtVolChange", "txtPriceChange", "txtPercDiff"})
    for (int i = 0; i <= 1; ++i) Text(range, i)->clear();

  Menu("mnuOpenSim")->setEnabled(true);
  cmdGraph->setEnabled(false);
  Yield();

  FillLists();
  Check("chkSimOption", 1)->SetValue(1);

  QComboBox* pick = Options().cmbPick(0);
  pick->clear();
  // The pick list holds 1 to 20, with 1 chosen after the yield.
  for (int n = 1; n <= 20; ++n) pick->addItem(QString::number(n));
  Yield();
  pick->setCurrentIndex(0);

  Refill(Combo("cboBuyCriteria"), {"%MA", "MACD", "PriceChange", "VolChange", "%MA * VolCh", "Rev%MA"});
  Combo("cboBuyCriteria")->setCurrentIndex(0);
  Yield();

  blnNewSimulation = true;
  Check("chkCalculateResults")->SetValue(0);
  frmResults& results = ResultsWindow();
  results.lvwWinners->Clear();
  results.lvwPortfolio->Clear();
  results.lvwWinners->show();
  results.lvwPortfolio->hide();
  Button("cmdSMART", 0)->hide();
  Label("lblSymbolList")->clear();
  cmdShowProgress->setEnabled(false);
  // No figure or state of the previous simulation stays on screen.
  ResetTradeResults();
  ResetPortfolioResults();
  Label("lblCurrStock", 1)->clear();
  Label("Label1", 4)->clear();
  pbProgress->setValue(0);
  pbStatus->setValue(0);
  lblTime->setText("00:00:00");

  // The STARTUP file fills the controls, but the table it names is cleared at once, so a run must
  // choose or open a simulation.
  LoadStep([this] { LoadSimulation(StartupFilePath().string()); });
  Yield();
  Parms().strSimTable.clear();  // no simulation is current after loading
  LoadStep([this] { LoadProperties(PropertiesFilePath().string()); });
  LoadStep([this] { LoadParms(); });
  LoadStep([this] { LoadStartUpParms(); });
  Yield();

  // The period ends on the trading day on or before yesterday and starts 150 calendar days before
  // that end, moved back to a trading day as well. For example, an end of day D gives a start of D
  // − 150, stepped back to the nearest trading day.
  rt::Date periodEnd = rt::Today() - 1;
  Picker("dteSimDate", 1)->SetValue(PreviousTradingDay(periodEnd));
  rt::Date periodStart = Picker("dteSimDate", 1)->Value() - 150;
  Picker("dteSimDate", 0)->SetValue(PreviousTradingDay(periodStart));
  Yield();

  NewEngine();

  ShowHelp(101);
  Yield();
}

// Replacing objResearch drops only the window's share; a run that holds its own share keeps the
// old engine alive until it ends.
void frmMain::NewEngine() {
  objResearch = std::make_shared<clsResearch>();  // opens the shared connection
  objResearch->SetListener(this);
  // Clears any stop flag, so the first run on this engine is not ended at once.
  objResearch->StopProcess(false);
  blnNewSimulation = true;
  // A passing test shows nothing; a failing one shows the fixed text, plus the engine's cause when
  // it gives one.
  if (objResearch->TestDatabase()) return;
  std::string cause = objResearch->DatabaseFailure();
  user::MsgBox(cause.empty() ? std::string(kDatabaseTestFailed)
                             : kDatabaseTestFailed + std::string("\r\n\r\n") + cause);
}

bool frmMain::event(QEvent* event) {
  bool handled = QMainWindow::event(event);
  // The base class handles the event first; Form_Activate is reached only until the first
  // activation is done.
  if (event->type() == QEvent::WindowActivate && !firstActivationDone_) RunHandler([this] { Form_Activate(); });
  return handled;
}

void frmMain::Form_Activate() {
  if (firstActivationDone_) return;
  firstActivationDone_ = true;  // before the modal notice, which activates the window again
  ShowTutorial();
  ResultsToFrontIfShown(*this);  // the notice brought the main window to the front with it
}

void frmMain::ShowTutorial() {
  QString flag = QString::fromStdString(registry::GetRegSetting(registry::lngRegRoot, kTutorialKey, "TUT")).trimmed();
  if (flag == "1") return;
  frmTutorial tutorial(this);
  // Tests replace the modal run through the hook; otherwise the check box value is read from the
  // notice after exec returns.
  int remembered = showTutorialModally ? showTutorialModally(tutorial) : (tutorial.exec(), tutorial.ShowMessage());
  // Only an answer of exactly 1 stores "1"; anything else stores "0", so the notice shows again at
  // the next start.
  registry::SaveRegSetting(registry::lngRegRoot, kTutorialKey, "TUT", remembered == 1 ? "1" : "0");
}

// During a run, an hourglass pointer over a run button becomes the arrow-hourglass, so the buttons
// look usable; the background then turns only that pointer back to the default.
void frmMain::cmdSimulate_MouseMove() {
  if (user::User().Pointer() != user::kPointerHourglass) return;
  user::User().SetPointer(user::kPointerArrowHourglass);
  Yield();
}

void frmMain::cmdStopSim_MouseMove() { cmdSimulate_MouseMove(); }
void frmMain::cmdPauseSim_MouseMove() { cmdSimulate_MouseMove(); }

void frmMain::Form_MouseMove() {
  if (user::User().Pointer() != user::kPointerArrowHourglass) return;
  user::User().SetPointer(user::kPointerDefault);
  Yield();
}

void frmMain::mnuExit_Click() { Form_Unload(); }

void frmMain::mnuResults_Click() {
  // The item has already changed its check mark. A shown window that the
  // user cannot see whole comes to the front instead of going.
  QAction* item = Menu("mnuResults");
  if (!item->isChecked() && ResultsCovered(*this)) item->setChecked(true);
  if (item->isChecked()) ShowResultsInSight(*this, true);
  else if (ResultsWindowExists()) ResultsWindow().hide();
}

void frmMain::mnuOptions_Click() {
  Options().show();
  Options().raise();
  Options().activateWindow();
}

void frmMain::mnuSaveStartup_Click() {
  // Saves the current controls as the STARTUP file and the options as properties, then copies the
  // database settings again so they apply without a restart.
  SaveSimulation("STARTUP", false);
  SaveProperties();
  LoadStartUpParms();
}

void frmMain::closeEvent(QCloseEvent* event) {
  if (RunInProgress()) {
    // Ending the program now would free the engine under the running code:
    // stop the run and end once it has unwound.
    event->ignore();
    // Form_Unload sets the stop flag and asks for the close to happen once the work ends.
    Form_Unload();
    return;
  }
  event->accept();
  ShutDown();
}

void frmMain::Form_Unload() {
  if (RunInProgress()) {
    // Read when the work ends, which then carries out the close.
    closeWhenRunEnds_ = true;
    if (objResearch) objResearch->StopProcess(true);
    return;
  }
  ShutDown();
  hide();
}

void frmMain::ShutDown() {
  // An exception skips the remaining steps but not the quit below.
  try {
    Options().hide();
    // The engine is released before the shared connection is closed and reset.
    objResearch.reset();
    if (cnDatabase) {
      cnDatabase->Close();
      cnDatabase.reset();
    }
    if (ResultsWindowExists()) ResultsWindow().close();
  } catch (...) {
    // Shut-down always ends the program.
  }
  QCoreApplication::quit();
}

}  // namespace ui
