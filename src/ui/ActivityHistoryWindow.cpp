// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ActivityHistoryWindow.h"

#include "monitor/ActivityHistory.h"
#include "ui/HistoryChartView.h"

#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

ActivityHistoryWindow::ActivityHistoryWindow(ActivityHistory& history, const Clock& clock,
                                             const ColourScheme& scheme, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_history(history)
    , m_clock(clock)
    , m_scheme(scheme)
{
    setObjectName(QStringLiteral("frmHistory"));
    setWindowTitle(tr("Activity History"));
    // Runs only while the window is shown: showEvent starts it and hideEvent stops it.
    m_tmrRefresh.setInterval(1000);
    connect(&m_tmrRefresh, &QTimer::timeout, this, &ActivityHistoryWindow::refresh);

    auto* list = new QWidget;
    m_charts = new QVBoxLayout(list);
    m_noDrives = new QLabel(tr("No drive is watched. Choose drives on the Drives tab."));
    m_noDrives->setAlignment(Qt::AlignCenter);
    // The label comes first and the stretch last; charts go between them, so the chart at position
    // p sits at layout index p + 1.
    m_charts->addWidget(m_noDrives);
    m_charts->addStretch();
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(list);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    // The starting size is the list's width plus two text lines, and four lines tall, before any
    // chart exists.
    resize(list->sizeHint().width() + 2 * fontMetrics().height(), 4 * fontMetrics().height());
}

QList<HistoryChartView*> ActivityHistoryWindow::charts() const
{
    QList<HistoryChartView*> charts;
    for (int i = 0; i < m_charts->count(); ++i) {
        // Only items whose widget is a HistoryChartView are kept, so the label and the stretch,
        // which has no widget, are skipped.
        if (auto* chart = qobject_cast<HistoryChartView*>(m_charts->itemAt(i)->widget()))
            charts.append(chart);
    }
    return charts;
}

void ActivityHistoryWindow::showAndRaise()
{
    show();
    raise();
    activateWindow();
}

void ActivityHistoryWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_history.setFollowed(true);
    // Refreshing at once fills the window without waiting for the first tick a second later;
    // m_generation starts at -1, so the first showing always builds.
    refresh();
    m_tmrRefresh.start();
}

void ActivityHistoryWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_history.setFollowed(false);
    m_tmrRefresh.stop();
}

void ActivityHistoryWindow::refresh()
{
    m_history.settle();
    // A generation other than the one last built rebuilds the charts; otherwise each chart only
    // repaints.
    if (m_generation != m_history.generation()) {
        rebuildCharts();
        return;
    }
    for (HistoryChartView* chart : charts())
        chart->update();
}

void ActivityHistoryWindow::rebuildCharts()
{
    m_generation = m_history.generation();
    // Deleting a widget takes it out of its layout, so afterwards only the label and the stretch
    // remain, at indexes 0 and 1.
    for (HistoryChartView* chart : charts())
        delete chart;
    // Before the stretch at the end, in the history's order, which is the tray's.
    for (int position = 0; position < m_history.count(); ++position) {
        auto* chart = new HistoryChartView(m_history, position, m_clock, m_scheme);
        m_charts->insertWidget(position + 1, chart);
        // Now rather than from the event loop: the window's size below counts it.
        chart->show();
    }
    m_noDrives->setVisible(m_history.count() == 0);
    // Room for every chart as far as the screen allows; never smaller than the user made it.
    QSize wanted = m_charts->parentWidget()->sizeHint() + QSize(2, 2) * fontMetrics().height();
    // Capped at nine tenths of the screen's available area: a height of 1080 allows at most 972.
    if (const QScreen* shown = screen())
        wanted = wanted.boundedTo(shown->availableGeometry().size() * 9 / 10);
    resize(size().expandedTo(wanted));
}
