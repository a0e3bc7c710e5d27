#include "ui/window_placement.h"

#include <algorithm>

namespace ui {
namespace {

// The start that keeps a span of `length` inside [low, high], as near to
// `wanted` as it can be.
int Clamp(int wanted, int length, int low, int high) { return std::max(low, std::min(wanted, high - length + 1)); }

}  // namespace

WindowPlacement PlaceBesideMain(const QRect& available, const QRect& mainFrame, QSize frame) {
  frame = frame.boundedTo(available.size());
  const int alignedTop = Clamp(mainFrame.top(), frame.height(), available.top(), available.bottom());
  const int alignedLeft = Clamp(mainFrame.left(), frame.width(), available.left(), available.right());
  const QRect beside[] = {
      QRect(QPoint(mainFrame.right() + 1, alignedTop), frame),
      QRect(QPoint(mainFrame.left() - frame.width(), alignedTop), frame),
      QRect(QPoint(alignedLeft, mainFrame.bottom() + 1), frame),
  };
  for (const QRect& place : beside)
    if (available.contains(place)) return {place, false};

  const QRect front(QPoint(alignedLeft, available.bottom() - frame.height() + 1), frame);
  return {front, front.intersects(mainFrame)};
}

}  // namespace ui
