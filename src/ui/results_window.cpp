/*
 * Manages the program's single results window, which holds a winners list and a portfolio list and
 * shows one of them at a time. The window is kept in a guarded pointer that resets to null when
 * the window is deleted; because the window deletes itself on close, ResultsWindow builds a new,
 * empty one on the next call. The Hide button and closing the window both call one shared handler,
 * kept in static storage, so the handler survives new instances. ShowResultsInSight restores the
 * window, places it once (or again when it is partly off screen), and then shows and raises it.
 */
#include "ui/results_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

#include "ui/window_placement.h"

namespace ui {
namespace {

// QPointer resets itself to null when the widget is destroyed, so a closed window is detected here
// and never used after deletion.
QPointer<frmResults>& Instance() {
  static QPointer<frmResults> instance;
  return instance;
}

// The handler is static, apart from any instance, so setting it once covers every window built
// later.
std::function<void()>& HiddenByUserHandler() {
  static std::function<void()> handler;
  return handler;
}

// Does nothing while no handler has been set.
void NotifyHiddenByUser() {
  if (HiddenByUserHandler()) HiddenByUserHandler()();
}

// The frame margins are the difference between the outer frame and the client area. All four are
// zero until the window manager has framed the window.
QMargins FrameMargins(const QWidget& window) {
  const QRect frame = window.frameGeometry();
  const QRect inner = window.geometry();
  return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
          frame.bottom() - inner.bottom()};
}

}  // namespace

frmResults::frmResults() {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Results");
  setObjectName("frmResults");
  // Wide enough for whole dates in every column, narrow enough for a
  // 1366-pixel screen; the lists share their width among their columns.
  resize(1300, 420);

  cmdHide = new QPushButton("Hide", this);
  cmdHide->setObjectName("cmdHide");
  // The width is given in twips and converted to pixels with ListView::kTwipsPerPixel.
  cmdHide->setFixedWidth(1425 / ListView::kTwipsPerPixel);
  lblResults = new QLabel("Select / Trade Results", this);
  lblResults->setObjectName("lblResults");
  QFont bold = lblResults->font();
  bold.setBold(true);
  lblResults->setFont(bold);
  lblResults->setAlignment(Qt::AlignCenter);

  using K = CellKind;
  // Column widths are given in twips. The hidden last column has width 0 and kind kSortDate; its
  // last value names the date column it sorts by, as the portfolio list shows with 3 and 8, the
  // 0-based positions of "Purch. Date" and "Release Date".
  lvwWinners = new ListView({{"Date", 1587, K::kDate},
                             {"Position", 1411, K::kText},
                             {"Symbol", 1411, K::kText},
                             {"Close", 1411, K::kNumber},
                             {"MA%Diff", 1411, K::kWhole},
                             {"RSI", 1058, K::kWhole},
                             {"MACD", 1411, K::kNumber},
                             {"Volume", 1764, K::kWhole},
                             {"Price Chg", 1587, K::kNumber},
                             {"Vol Chg", 1411, K::kNumber},
                             {"DJ RSI", 1411, K::kWhole},
                             {"DJ MA", 1411, K::kWhole},
                             {"NS RSI", 1411, K::kWhole},
                             {"NS MA", 1411, K::kWhole},
                             {"Market", 1411, K::kText},
                             {"BB Dist", 1411, K::kSingle},
                             {"RSI Ch.", 1323, K::kSingle},
                             {"G/L", 1323, K::kNumber},
                             {"(Sort Date)", 0, K::kSortDate, 0}},
                            this);
  lvwWinners->setObjectName("lvwWinners");
  // The Trade stage names a row by its day, side and symbol.
  lvwWinners->SetKeyColumns({0, 1, 2});

  lvwPortfolio = new ListView({{"Date", 1764, K::kDate},
                               {"Symbol", 1764, K::kText},
                               {"Position", 1764, K::kText},
                               {"Purch. Date", 1940, K::kDate},
                               {"Cost ($)", 1764, K::kNumber},
                               {"Shares", 1764, K::kWhole},
                               {"Moving Avg.", 1940, K::kWhole},
                               {"Acquire Price", 2117, K::kNumber},
                               {"Release Date", 2117, K::kDate},
                               {"Volume", 1764, K::kWhole},
                               {"Market", 1764, K::kText},
                               {"G/L", 1764, K::kNumber},
                               {"(Sort Date)", 0, K::kSortDate, 0},
                               {"(Purch Date)", 0, K::kSortDate, 3},
                               {"(Release Date)", 0, K::kSortDate, 8}},
                              this);
  lvwPortfolio->setObjectName("lvwPortfolio");
  // The window starts with the winners list, which matches the first label text.
  lvwPortfolio->hide();

  auto* top = new QHBoxLayout;
  top->addWidget(cmdHide);
  top->addWidget(lblResults, 1);
  // A space as wide as the button balances it on the right, so the label stays centred over the
  // window.
  top->addSpacing(cmdHide->width());
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(lvwWinners, 1);
  layout->addWidget(lvwPortfolio, 1);

  connect(cmdHide, &QPushButton::clicked, this, [this] { cmdHide_Click(); });
}

void frmResults::ShowPortfolioList(bool portfolio) {
  lvwWinners->setVisible(!portfolio);
  lvwPortfolio->setVisible(portfolio);
  lblResults->setText(portfolio ? "Portfolio Results" : "Select / Trade Results");
}

void frmResults::cmdHide_Click() {
  hide();
  NotifyHiddenByUser();
}

void frmResults::SetHiddenByUserHandler(std::function<void()> handler) { HiddenByUserHandler() = std::move(handler); }

// The handler is notified before the event is accepted. Accepting lets the close go ahead, and
// WA_DeleteOnClose then destroys the window.
void frmResults::closeEvent(QCloseEvent* event) {
  NotifyHiddenByUser();
  event->accept();
}

frmResults& ResultsWindow() {
  if (!Instance()) Instance() = new frmResults;
  return *Instance();
}

bool ResultsWindowExists() { return !Instance().isNull(); }

void ShowResultsInSight(const QWidget& mainWindow, bool activate) {
  frmResults& results = ResultsWindow();
  // Only the minimised bit is cleared, so a maximised state survives.
  results.setWindowState(results.windowState() & ~Qt::WindowMinimized);
  const QScreen* screen = mainWindow.screen();
  // Without a screen the rectangle is empty, and the placement below is skipped.
  const QRect available = screen ? screen->availableGeometry() : QRect();
  if (!available.isEmpty() && (!results.placed || !available.contains(results.frameGeometry()))) {
    // Before the window manager has framed it, the window takes the main
    // window's frame.
    QMargins margins = FrameMargins(results);
    if (margins.isNull()) margins = FrameMargins(mainWindow);
    // PlaceBesideMain works on frame sizes, so the client size is grown by the margins here and
    // shrunk back for resize, which takes a client size, while move takes the frame's top-left
    // corner.
    const WindowPlacement place =
        PlaceBesideMain(available, mainWindow.frameGeometry(), results.size().grownBy(margins));
    results.resize(place.frame.size().shrunkBy(margins));
    results.move(place.frame.topLeft());  // a window's position is its frame's
    results.placed = true;
  }
  results.show();
  results.raise();
  if (activate) results.activateWindow();
}

void ResultsToFrontIfShown(const QWidget& mainWindow) {
  // ResultsWindowExists is checked first, so that this check never creates a window.
  if (ResultsWindowExists() && ResultsWindow().isVisible()) ShowResultsInSight(mainWindow, false);
}

bool ResultsCovered(const QWidget& mainWindow) {
  if (!ResultsWindowExists() || !ResultsWindow().isVisible()) return false;
  const frmResults& results = ResultsWindow();
  // Overlap counts only while the main window is active, because only then can the main window be
  // in front.
  return results.isMinimized() ||
         (mainWindow.isActiveWindow() && results.frameGeometry().intersects(mainWindow.frameGeometry()));
}

}  // namespace ui
