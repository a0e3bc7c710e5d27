/*
 * The chart window: two line charts, a pair of index option buttons, Show Index and OK, with the
 * index chart drawn once when the window is built. Show Index and the option buttons start only
 * through the owner's RunCommand, so the main window's command gate decides whether they run.
 * DrawIndexChart takes the balance history's first and last days, has the owner load that index
 * for the span, then charts the filled series oldest first. Failures while drawing are logged, not
 * shown.
 */
#include "ui/chart_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "market_data/calendar_and_log.h"
#include "platform/runtime/error.h"
#include "platform/runtime/rounding.h"
#include "simulation/portfolio_records.h"
#include "ui/handler_guard.h"
#include "ui/index_charts.h"
#include "ui/main_window.h"

namespace ui {

// The first five characters of the MMDDYY text, which drops the year part.
std::string MonthDayText(rt::Date day) { return rt::FormatMMDDYY(day).substr(0, 5); }
std::string MonthDayYearText(rt::Date day) { return rt::FormatMMDDYY(day); }

frmChart::frmChart(frmMain& owner) : QWidget(&owner, Qt::Window), owner_(owner) {
  setObjectName("frmChart");
  setWindowTitle("Simulation Chart");
  // Closing destroys the window; closeEvent marks it unloaded just before.
  setAttribute(Qt::WA_DeleteOnClose);

  mscChart = controls_.Add(new LineChart(this), "mscChart");
  mscChart2 = controls_.Add(new LineChart(this), "mscChart2");
  mscChart->hide();
  mscChart2->hide();
  auto* dji = controls_.Add(new OptionButton("DJI", this), "optShowIndex", 0);
  auto* nasdaq = controls_.Add(new OptionButton("NASDAQ", this), "optShowIndex", 1);
  cmdShowIndex = controls_.Add(new QPushButton("Show Index", this), "cmdShowIndex");
  OKButton = controls_.Add(new QPushButton("OK", this), "OKButton");
  // Ticked before the toggled handlers are connected, so no command runs here and the first draw
  // charts ^DJI.
  dji->SetValue(true);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(dji);
  buttons->addWidget(nasdaq);
  buttons->addWidget(cmdShowIndex);
  buttons->addStretch();
  buttons->addWidget(OKButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(mscChart, 1);
  layout->addWidget(mscChart2, 1);
  layout->addLayout(buttons);
  resize(820, 640);

  // Loading an index is work of the main window's (downloads, the engine's
  // day records): its commands decide when it may start.
  connect(cmdShowIndex, &QPushButton::clicked, this,
          [this] { owner_.RunCommand("cmdShowIndex", "Show Index", [this] { cmdShowIndex_Click(); }); });
  connect(OKButton, &QPushButton::clicked, this, [this] { RunHandler([this] { OKButton_Click(); }); });
  for (int index = 0; index <= 1; ++index)
    connect(optShowIndex(index), &QRadioButton::toggled, this, [this, index](bool checked) {
      if (!checked) return;
      if (!owner_.RunCommand("optShowIndex", "The index choice", [this, index] { optShowIndex_Click(index); })) {
        // Without the blocker, re-ticking the other button would fire its toggled handler and ask
        // RunCommand again.
        const QSignalBlocker quiet(optShowIndex(1 - index));
        optShowIndex(1 - index)->SetValue(true);  // the chart still shows the other index
      }
    });

  // With no portfolio built, DrawIndexChart raises and cmdShowIndex_Click only logs it, leaving
  // the charts hidden.
  cmdShowIndex_Click();
}

void frmChart::cmdShowIndex_Click() {
  try {
    DrawIndexChart();
  } catch (const std::exception& error) {
    LogError(ErrorText(error));
  }
}

void frmChart::optShowIndex_Click(int) { cmdShowIndex_Click(); }

void frmChart::OKButton_Click() { close(); }

void frmChart::closeEvent(QCloseEvent* event) {
  unloaded_ = true;
  QWidget::closeEvent(event);
}

void frmChart::DrawIndexChart() {
  std::string symbol = optShowIndex(0)->Value() ? "^DJI" : "^IXIC";
  // An empty history raises before front() and back() are read.
  if (udtBalanceHistory.empty()) rt::RaiseSubscript();  // no portfolio built yet
  rt::Date start = udtBalanceHistory.front().datDate;
  rt::Date end = udtBalanceHistory.back().datDate;
  owner_.LoadIndexData(symbol, start, end);

  // LoadIndexData has just refilled this series for the span from start to end.
  const std::vector<ChartPoint>& series = symbol == "^DJI" ? udtDJIChart : udtNASDAQChart;
  if (series.empty()) rt::RaiseSubscript();
  double highest = rt::Round(series.front().dblValue);
  double lowest = highest;
  for (const ChartPoint& point : series) {
    if (point.dblValue > highest) highest = rt::Round(point.dblValue);
    if (point.dblValue < lowest) lowest = rt::Round(point.dblValue);
  }

  // Row 1 is the earliest day, the last row the latest.
  LineChartData data;
  data.columns.assign(1, {});
  // BuildIndexChart fills the series from the end date back to the start date, newest first, so
  // reading it in reverse puts the earliest day in row 1.
  for (auto point = series.rbegin(); point != series.rend(); ++point) {
    // NASDAQ labels keep the year; DJI labels drop it.
    data.rowLabels.push_back(symbol == "^DJI" ? MonthDayText(point->datDate) : MonthDayYearText(point->datDate));
    data.columns[0].push_back(point->dblValue);
  }
  data.autoScale = false;
  data.axisMaximum = highest;
  data.axisMinimum = lowest;
  mscChart2->SetData(std::move(data));
  mscChart2->setVisible(true);
}

}  // namespace ui
