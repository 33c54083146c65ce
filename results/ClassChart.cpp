#include "ClassChart.h"

#include "results/ChartLegend.h"

#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsSceneResizeEvent>
#include <QTextLayout>
#include <QValueAxis>

#include <cmath>

namespace {

// The text in lines no wider than the width (at word boundaries, else
// anywhere, as Japanese breaks).
QStringList InLines(const QString &text, const QFont &font, qreal width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(width, 1.0));
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

// The lines as the chart's rich text shows them.
QString RichLines(const QStringList &lines)
{
    QStringList escaped;
    for (const QString &line : lines)
        escaped << line.toHtmlEscaped();
    return escaped.join(QStringLiteral("<br>"));
}

qreal TextWidth(const QString &text, const QFont &font)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

} // namespace

ClassChart::ClassChart(const QFont &textFont, QGraphicsItem *parent)
    : QChart(parent)
    , m_font(textFont)
    , m_margins(8, 8, 8, 8)
    , m_legend(new ChartLegend(textFont, this))
{
    // Narrow margins leave the plot room for the time axis's title whole.
    setMargins(m_margins);
    legend()->hide();
    QFont title = m_font;
    title.setBold(true);
    setTitleFont(title);
    setBackgroundRoundness(0);
    connect(this, &QChart::plotAreaChanged, this, &ClassChart::fitLabels);
}

void ClassChart::clearChart()
{
    setLegendEntries({});
    m_across = nullptr;
    removeAllSeries();
    for (QAbstractAxis *axis : axes()) {
        removeAxis(axis);
        delete axis;
    }
}

QValueAxis *ClassChart::addTimeAxis(const TimeAxisSpan &span, const QString &title, Qt::Alignment side)
{
    auto *times = new QValueAxis;
    times->setRange(span.low, span.high);
    times->setTickCount(span.tickCount());
    times->setLabelFormat(QStringLiteral("%d"));
    times->setLabelsFont(m_font);
    times->setTitleFont(m_font);
    times->setTitleText(title);
    addAxis(times, side);
    if (side == Qt::AlignBottom) {
        m_across = times;
        m_acrossSpan = span;
        times->setTickType(QValueAxis::TicksDynamic);
        times->setTickAnchor(span.low);
        times->setTickInterval(span.step);
        fitLabels();
    }
    return times;
}

void ClassChart::fitLabels()
{
    if (!m_across || plotArea().width() <= 0)
        return;
    // Qt cuts a label wider than its share of the axis less 4 pixels each
    // side (and its text's frame, a pixel).
    const QFontMetricsF metrics(m_across->labelsFont());
    const qreal widest = std::max(metrics.horizontalAdvance(QString::number(m_acrossSpan.low)),
                                  metrics.horizontalAdvance(QString::number(m_acrossSpan.high)));
    const double interval = LabelInterval(m_acrossSpan, widest + 10, plotArea().width());
    if (m_across->tickInterval() != interval)
        m_across->setTickInterval(interval);
}

void ClassChart::setFullTitle(const QString &title)
{
    m_title = title;
    fitTitle();
}

void ClassChart::resizeEvent(QGraphicsSceneResizeEvent *event)
{
    QChart::resizeEvent(event);
    fitTitle();
    fitLegend();
}

void ClassChart::fitTitle()
{
    // Before it has a size the chart holds its title as written.
    const qreal width = contentRect().width();
    setTitle(width <= 0 || TextWidth(m_title, titleFont()) <= width
                 ? m_title
                 : RichLines(InLines(m_title, titleFont(), width)));
}

void ClassChart::setLegendEntries(const std::vector<const QXYSeries *> &series)
{
    m_legend->setEntries(series);
    fitLegend();
}

QRectF ClassChart::contentRect() const
{
    // Qt's layout keeps its contents margins inside the chart's margins.
    qreal left = 0, top = 0, right = 0, bottom = 0;
    if (layout())
        layout()->getContentsMargins(&left, &top, &right, &bottom);
    return QRectF(QPointF(0, 0), size())
        .adjusted(m_margins.left() + left, m_margins.top() + top, -m_margins.right() - right,
                  -m_margins.bottom() - bottom);
}

void ClassChart::fitLegend()
{
    const QRectF content = contentRect();
    m_legend->layOut(content.width(),
                     [this](const QString &text, double room) { return InLines(text, m_font, room); });
    const double height = m_legend->places().height;
    m_legend->setPos(content.left(), content.bottom() - height);
    // Half a line between the plot's labels and the legend.
    const int kept = height > 0 ? int(std::ceil(height + m_legend->metrics().lineHeight / 2)) : 0;
    setMargins(m_margins + QMargins(0, 0, 0, kept));
}
