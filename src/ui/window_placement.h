#pragma once
// Where a second top-level window goes so that the user sees it beside the
// main window: pure arithmetic on frame rectangles (decorations included),
// so that it does not depend on a window manager.
#include <QRect>
#include <QSize>

namespace ui {

struct WindowPlacement {
  QRect frame;            // wholly inside the screen's free area
  bool overMain = false;  // it covers part of the main window: it must be in front
};

// Beside the main window's frame (right, then left) or below it, where the
// screen's free area takes the whole frame; else at the bottom of the free
// area over the main window's lower part, which keeps the main window's
// menus and tabs in sight. A frame larger than the free area shrinks to it.
WindowPlacement PlaceBesideMain(const QRect& available, const QRect& mainFrame, QSize frame);

}  // namespace ui
