#include "ClassChart.h"

#include <QFontMetricsF>
#include <QGraphicsSceneResizeEvent>
#include <QLegend>
#include <QTextLayout>
#include <QValueAxis>

namespace {

// The text in lines no wider than the width (at word boundaries, else
// anywhere, as Japanese breaks), as the chart's rich text shows them.
QString InLines(const QString &text, const QFont &font, qreal width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(width, 1.0));
        lines << text.mid(line.textStart(), line.textLength()).trimmed().toHtmlEscaped();
    }
    layout.endLayout();
    return lines.join(QStringLiteral("<br>"));
}

qreal TextWidth(const QString &text, const QFont &font)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

} // namespace

ClassChart::ClassChart(const QFont &textFont, QGraphicsItem *parent)
    : QChart(parent)
    , m_font(textFont)
{
    legend()->setFont(m_font);
    legend()->setAlignment(Qt::AlignBottom);
    QFont title = m_font;
    title.setBold(true);
    setTitleFont(title);
    setBackgroundRoundness(0);
}

void ClassChart::clearChart()
{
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
    return times;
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
}

void ClassChart::fitTitle()
{
    // Before it has a size the chart holds its title as written.
    const qreal width = size().width() - margins().left() - margins().right();
    setTitle(width <= 0 || TextWidth(m_title, titleFont()) <= width ? m_title
                                                                    : InLines(m_title, titleFont(), width));
}
