/*
 * Lays out and paints what the charts have in common and leaves the marks in the plot to derived
 * classes. setContents keeps new axes and legend entries and calls layOut, which measures with the
 * two fonts, rebuilds m_frame for m_size and then calls placeMarks, so that the marks follow the
 * frame they stand in. paint lays out again if its rect has another size, then draws the frame,
 * the marks and the legend in that order. A new title shows only after the next layOut.
 */
#include "ClassChart.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace {

const QColor GridColour(224, 224, 224);
const QColor AxisColour(150, 150, 150);
const QColor LabelColour(64, 64, 64);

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
        // A line's length is known only once its width is set, and the next createLine() starts
        // from there. The floor of 1 keeps zero or negative room from reaching the layout.
        line.setLineWidth(std::max(width, 1.0));
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

// A text whose top left stands at the point.
void DrawTextAt(QPainter &painter, const QPointF &topLeft, const QString &text)
{
    // drawText takes the baseline, not the top: with an ascent of 12, a top at 100 is drawn at
    // 112. The ascent is the painter's current font's, so callers set the font first.
    painter.drawText(topLeft + QPointF(0, QFontMetricsF(painter.font()).ascent()), text);
}

} // namespace

ClassChart::ClassChart(const QFont &textFont)
    : m_font(textFont)
    , m_titleFont(textFont)
{
    m_titleFont.setBold(true);
}

ClassChart::~ClassChart() = default;

QStringList ClassChart::legendTexts() const
{
    QStringList texts;
    // In m_legend's order, as paintLegend pairs the frame's entry i with m_legend[i].
    for (const auto &[text, style] : m_legend)
        texts << text;
    return texts;
}

void ClassChart::setFullTitle(const QString &title)
{
    m_title = title;
}

void ClassChart::setContents(const ChartAxis &across, const ChartAxis &upright,
                             std::vector<std::pair<QString, MarkStyle>> legend)
{
    m_across = across;
    m_upright = upright;
    m_legend = std::move(legend);
    // Before the first layOut m_size is QSizeF's default of -1 by -1, so the frame and placeMarks
    // must bear a size without area.
    layOut(m_size);
}

void ClassChart::layOut(const QSizeF &size)
{
    m_size = size;
    const QFontMetricsF text(m_font), title(m_titleFont);
    // The functions refer to text and title, locals of this call, so the frame may use them only
    // while it is being constructed.
    const ChartTexts texts{
        text.height(),
        title.height(),
        [&](const QString &one) { return text.horizontalAdvance(one); },
        [&](const QString &one) { return title.horizontalAdvance(one); },
        [&](const QString &one, double room) { return InLines(one, m_font, room); },
        [&](const QString &one, double room) { return InLines(one, m_titleFont, room); },
    };
    m_frame = ChartFrame(QRectF(QPointF(0, 0), size), m_title, m_across, m_upright, legendTexts(), texts);
    placeMarks();
}

void ClassChart::paint(QPainter &painter, const QRectF &rect)
{
    // The layout serves one size at a time: a chart painted by turns at two sizes is laid out anew
    // at each turn.
    if (rect.size() != m_size)
        layOut(rect.size());
    painter.save();
    // The frame's places count from (0, 0), so the rect's corner comes in here alone.
    painter.translate(rect.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(QPointF(0, 0), rect.size()), Qt::white);
    paintFrame(painter);
    // Pens, brushes or clipping that paintMarks sets end here and do not reach the legend.
    painter.save();
    paintMarks(painter);
    painter.restore();
    paintLegend(painter);
    painter.restore();
}

void ClassChart::paintFrame(QPainter &painter) const
{
    const QRectF plot = m_frame.plot();
    // The grid first, under the axes and the marks.
    painter.setPen(QPen(GridColour, 1));
    for (const AxisTick &tick : m_frame.uprightTicks())
        painter.drawLine(QPointF(plot.left(), tick.pixel), QPointF(plot.right(), tick.pixel));
    for (const AxisTick &tick : m_frame.acrossTicks()) {
        if (tick.grid)
            painter.drawLine(QPointF(tick.pixel, plot.top()), QPointF(tick.pixel, plot.bottom()));
    }
    for (const double border : m_frame.categoryBorders())
        painter.drawLine(QPointF(border, plot.top()), QPointF(border, plot.bottom()));

    painter.setPen(QPen(AxisColour, 1));
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    const double tick = ChartFrame::TickLength;
    painter.setFont(m_font);
    for (const AxisTick &one : m_frame.uprightTicks()) {
        painter.setPen(QPen(AxisColour, 1));
        painter.drawLine(QPointF(plot.left() - tick, one.pixel), QPointF(plot.left(), one.pixel));
        painter.setPen(LabelColour);
        if (!one.label.isEmpty())
            DrawTextAt(painter, one.labelRect.topLeft(), one.label);
    }
    for (const AxisTick &one : m_frame.acrossTicks()) {
        painter.setPen(QPen(AxisColour, 1));
        painter.drawLine(QPointF(one.pixel, plot.bottom()), QPointF(one.pixel, plot.bottom() + tick));
        painter.setPen(LabelColour);
        if (!one.label.isEmpty())
            DrawTextAt(painter, one.labelRect.topLeft(), one.label);
    }
    painter.setPen(LabelColour);
    if (!m_frame.acrossTitle().isEmpty())
        DrawTextAt(painter, m_frame.acrossTitleRect().topLeft(), m_frame.acrossTitle());
    if (!m_frame.uprightTitle().isEmpty()) {
        // Turned a quarter left: it reads upwards, its top to the left.
        const QRectF where = m_frame.uprightTitleRect();
        painter.save();
        // With the origin at the rect's bottom left and a turn of -90 degrees, x runs up the page
        // and y to the right, so (0, 0) is where the text begins.
        painter.translate(where.left(), where.bottom());
        painter.rotate(-90);
        DrawTextAt(painter, QPointF(0, 0), m_frame.uprightTitle());
        painter.restore();
    }

    painter.setPen(Qt::black);
    painter.setFont(m_titleFont);
    const QFontMetricsF title(m_titleFont);
    const QRectF inside = m_frame.content();
    double top = m_frame.titleTop();
    for (const QString &line : m_frame.titleLines()) {
        // Each line is centred by its own width: 120 wide about a centre at 300, it starts at 240.
        DrawTextAt(painter, QPointF(inside.center().x() - title.horizontalAdvance(line) / 2, top), line);
        top += title.height();
    }
}

void ClassChart::paintLegend(QPainter &painter) const
{
    // With a markWidth of 40 and a lineHeight of 18, the mark's room is 34 and 6 are left before
    // the text.
    const LegendMetrics &metrics = m_frame.legendMetrics();
    // The rest of the mark's width parts it from its text.
    const double room = metrics.markWidth - metrics.lineHeight / 3;
    painter.setFont(m_font);
    const std::vector<LegendEntryPlace> &entries = m_frame.legend().entries;
    for (size_t i = 0; i < entries.size() && i < m_legend.size(); ++i) {
        const LegendEntryPlace &entry = entries[i];
        // The mark beside the first line, in the middle of its room, no
        // taller than a line so that rows keep apart.
        const MarkStyle &style = m_legend[i].second;
        PaintMark(painter, style, QPointF(entry.x + room / 2, entry.y + metrics.lineHeight / 2),
                  style.shape == MarkStyle::Shape::Line ? room : std::min(style.size, metrics.lineHeight));
        painter.setPen(Qt::black);
        for (int k = 0; k < entry.lines.size(); ++k)
            DrawTextAt(painter, QPointF(entry.x + metrics.markWidth, entry.y + k * metrics.lineHeight),
                       entry.lines[k]);
    }
}

void ClassChart::PaintMark(QPainter &painter, const MarkStyle &style, const QPointF &centre, double size)
{
    const double half = size / 2;
    painter.setPen(style.pen);
    if (style.shape == MarkStyle::Shape::Line) {
        painter.drawLine(centre - QPointF(half, 0), centre + QPointF(half, 0));
        return;
    }
    painter.setBrush(style.brush);
    if (style.shape == MarkStyle::Shape::Circle) {
        painter.drawEllipse(centre, half, half);
    } else {
        painter.drawPolygon(QPolygonF{centre + QPointF(0, -half), centre + QPointF(half, 0),
                                      centre + QPointF(0, half), centre + QPointF(-half, 0)});
    }
}
