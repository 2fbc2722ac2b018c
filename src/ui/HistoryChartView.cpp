// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/HistoryChartView.h"

#include "base/FormatBytes.h"
#include "indicators/HistoryChart.h"
#include "leds/ColourScheme.h"
#include "leds/ColourValue.h"
#include "monitor/ActivityHistory.h"
#include "platform/Clock.h"

#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>

namespace {
// Slot i of the chart holds one second of the history, so the series vectors and the plot columns
// share the same index.
constexpr int Slots = HistoryChart::Slots;
static_assert(Slots == ActivityHistory::Seconds, "one slot for each second kept");
// The tray's mark of another computer's drive.
const QColor RemoteMarker(Qt::yellow);

// A byte count per second, formatted for the widget's locale, for example "%1/s" around the
// formatted amount.
QString rate(double bytesPerSecond, const QLocale& locale)
{
    return HistoryChartView::tr("%1/s").arg(FormatBytes(bytesPerSecond, locale));
}

// The filled outline of one series: runs of measured seconds, each closed down to zero.
QPainterPath seriesPath(const HistoryChart& chart, const std::vector<std::optional<double>>& values)
{
    // Each run of consecutive measured slots becomes its own closed subpath, and unmeasured
    // seconds leave gaps. For slots 3 and 4 measured at 10 and 20 and slot 5 not: moveTo(x3,zero),
    // then (x3,y10), (x4,y10), (x4,y20), (x5,y20), and finally down to (x5,zero).
    QPainterPath path;
    const double zero = chart.yOf(0);
    for (int slot = 0; slot < Slots; ++slot) {
        if (!values[size_t(slot)])
            continue;
        const int first = slot;
        path.moveTo(chart.xOf(first), zero);
        // Each slot draws a flat top from its left edge to the next slot's edge, so a value fills
        // its whole column. When this loop ends, slot is the first gap or Slots.
        for (; slot < Slots && values[size_t(slot)]; ++slot) {
            const double y = chart.yOf(*values[size_t(slot)]);
            path.lineTo(chart.xOf(slot), y);
            path.lineTo(chart.xOf(slot + 1), y);
        }
        path.lineTo(chart.xOf(slot), zero);
        path.closeSubpath();
    }
    return path;
}
} // namespace

HistoryChartView::HistoryChartView(const ActivityHistory& history, int position, const Clock& clock,
                                   const ColourScheme& scheme, QWidget* parent)
    : QWidget(parent)
    , m_history(history)
    , m_position(position)
    , m_clock(clock)
    , m_scheme(scheme)
{
    setObjectName(QStringLiteral("chart%1").arg(position));
    // paintEvent fills the whole rect itself before drawing, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The header plus five text lines, so the three scale labels and the time labels always have
    // room.
    setMinimumHeight(headerHeight() + 5 * fontMetrics().height());
}

bool HistoryChartView::stale() const
{
    // Positions count from 0. With two tracks, a chart at position 2 is stale, and title() and
    // paintEvent then draw nothing from the history.
    return m_position >= m_history.count();
}

QString HistoryChartView::title() const
{
    return stale() ? QString() : m_history.track(m_position).title;
}

QSize HistoryChartView::sizeHint() const
{
    // One pixel column per slot, plus room for a wide rate label at the left.
    return {Slots + fontMetrics().horizontalAdvance(QStringLiteral("0000.00 bytes/s")),
            headerHeight() + 7 * fontMetrics().height()};
}

int HistoryChartView::headerHeight() const
{
    return fontMetrics().height() + 4;
}

qint64 HistoryChartView::secondOf(int slot) const
{
    // The last slot is the last whole second and slot 0 is Slots-1 seconds before it. With
    // lastWholeSecond 1000, the last slot shows 1000 and the one before it 999.
    return m_history.lastWholeSecond() - (Slots - 1 - slot);
}

QString HistoryChartView::ratesText(double read, double write) const
{
    return tr("Read %1, write %2").arg(rate(read, locale()), rate(write, locale()));
}

HistoryChartView::Series HistoryChartView::series() const
{
    // Seconds without a measurement stay empty. The peak starts at 0 and takes the highest read or
    // write seen, so an empty history gives a peak of 0.
    Series series{std::vector<std::optional<double>>(Slots),
                  std::vector<std::optional<double>>(Slots), 0};
    for (int slot = 0; slot < Slots; ++slot) {
        if (const auto rates = m_history.at(m_position, secondOf(slot))) {
            series.reads[size_t(slot)] = rates->read;
            series.writes[size_t(slot)] = rates->write;
            series.peak = std::max({series.peak, double(rates->read), double(rates->write)});
        }
    }
    return series;
}

QStringList HistoryChartView::rateLabels(double top) const
{
    // Top, half and zero, in the same order as the grid lines paintEvent draws for them.
    return {rate(top, locale()), rate(top / 2, locale()), locale().toString(0)};
}

HistoryChart HistoryChartView::chartFor(double peak) const
{
    // The widest label sets how far right the plot starts. The chart is the widget below the
    // header, so coordinates are relative to the header's bottom.
    const double top = HistoryChart::scaleTop(peak);
    int labelWidth = 0;
    for (const QString& label : rateLabels(top))
        labelWidth = std::max(labelWidth, fontMetrics().horizontalAdvance(label));
    return {size() - QSize(0, headerHeight()), labelWidth, fontMetrics().height(), top};
}

QDateTime HistoryChartView::wallTimeOf(qint64 second) const
{
    // A monotonic second is placed that far before or after the current wall time. With
    // monotonicMs 1,005,500 and second 1000, the result is 5.5 s before localNow.
    return m_clock.localNow().addMSecs(second * 1000 - m_clock.monotonicMs());
}

QString HistoryChartView::tipAt(const QPoint& point) const
{
    // The same scale paintEvent uses, so the hovered column is the drawn column. slotAt is
    // negative beside the plot, and points in the header give no tip either.
    const int slot = chartFor(series().peak).slotAt(point.x());
    if (slot < 0 || point.y() < headerHeight())
        return {};
    const qint64 second = secondOf(slot);
    const QString when = locale().toString(wallTimeOf(second).time(), QLocale::LongFormat);
    const std::optional<ActivityHistory::Rates> rates = m_history.at(m_position, second);
    if (!rates)
        return tr("%1\nNot measured").arg(when);
    return tr("%1\nRead: %2\nWrite: %3")
        .arg(when, rate(rates->read, locale()), rate(rates->write, locale()));
}

bool HistoryChartView::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString tip = tipAt(help->pos());
    // Hides a tip left from an earlier column and reports the event as unused.
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // Only the column under the pointer: moving on asks again.
    QToolTip::showText(help->globalPos(), tip, this, QRect(help->pos(), QSize(1, height())));
    return true;
}

void HistoryChartView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Needed because of WA_OpaquePaintEvent: even a stale chart must cover its old pixels.
    painter.fillRect(rect(), palette().window());
    // The table was rebuilt with fewer drives: the window replaces this chart on its next renewal.
    if (stale())
        return;
    const QFontMetrics metrics = fontMetrics();
    const ActivityHistory::Track& track = m_history.track(m_position);
    const Series data = series();

    // The header: marker, name, and the newest second's rates.
    const int header = headerHeight();
    int left = 0;
    if (track.remote) {
        // A square half the font's ascent, centred in the header. The title then starts one
        // average character width beyond it.
        const int side = metrics.ascent() / 2;
        painter.fillRect(QRect(0, (header - side) / 2, side, side), RemoteMarker);
        left = side + metrics.averageCharWidth();
    }
    const QRect headerRect(left, 0, width() - left, header);
    painter.setPen(palette().color(QPalette::WindowText));
    // The newest slot is the last one. series() fills reads and writes together, so writes.back()
    // has a value whenever reads.back() does.
    const QString now = data.reads.back() ? ratesText(*data.reads.back(), *data.writes.back())
                                          : tr("Not measured yet");
    painter.drawText(headerRect, Qt::AlignRight | Qt::AlignVCenter, now);
    // The title gets what the right-aligned rates leave, minus one line height as a gap; when
    // there is no room it is clamped to 0 and elided away.
    const int titleWidth = headerRect.width() - metrics.horizontalAdvance(now) - metrics.height();
    painter.drawText(headerRect, Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(track.title, Qt::ElideMiddle, std::max(titleWidth, 0)));

    // The plot, its scale and its grid; whole pixels, so lines stay sharp at any scale.
    painter.translate(0, header);
    const HistoryChart chart = chartFor(data.peak);
    const QRect plot = chart.plot();
    // Scale labels are right-aligned in the space left of the plot, minus HistoryChart::LabelGap.
    const int labelWidth = plot.left() - HistoryChart::LabelGap;
    painter.fillRect(plot, palette().base());
    const QColor grid = palette().color(QPalette::Mid);
    const QStringList labels = rateLabels(chart.top());
    // Each grid line's value matches rateLabels(chart.top()) by index, so label i is centred on
    // line i.
    const double rates[] = {chart.top(), chart.top() / 2, 0};
    for (int i = 0; i < 3; ++i) {
        const int y = int(chart.yOf(rates[i]));
        painter.fillRect(QRect(plot.left(), y, plot.width(), 1), grid);
        painter.drawText(QRect(0, y - metrics.height() / 2, labelWidth, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, labels[i]);
    }
    // Time marks stand at least one sample time label plus one line height apart, so their labels
    // do not touch.
    const int spacing = metrics.horizontalAdvance(QStringLiteral("00:00 MM")) + metrics.height();
    for (const HistoryChart::TimeMark& mark :
         chart.timeMarks(wallTimeOf(secondOf(Slots - 1)), spacing)) {
        const int x = int(chart.xOf(mark.slot));
        // Each tick runs 3 pixels below the plot; its label is centred on it 4 pixels lower.
        painter.fillRect(QRect(x, plot.top(), 1, plot.height() + 3), grid);
        const QString label = locale().toString(mark.time, QLocale::ShortFormat);
        const int w = metrics.horizontalAdvance(label);
        painter.drawText(QRect(x - w / 2, plot.bottom() + 4, w, metrics.height()), Qt::AlignCenter,
                         label);
    }

    // Reads, then writes over them, each see-through so neither hides the other.
    painter.setClipRect(plot);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colours[] = {QColor(toRgb(m_scheme.swatch(ColourScheme::ReadActive))),
                              QColor(toRgb(m_scheme.swatch(ColourScheme::WriteActive)))};
    const std::vector<std::optional<double>>* values[] = {&data.reads, &data.writes};
    for (int i = 0; i < 2; ++i) {
        QColor fill = colours[i];
        // About half see-through; the outline keeps the full colour, so each series stays visible
        // under the other.
        fill.setAlpha(120);
        const QPainterPath path = seriesPath(chart, *values[i]);
        painter.fillPath(path, fill);
        painter.strokePath(path, QPen(colours[i], 1));
    }
}
