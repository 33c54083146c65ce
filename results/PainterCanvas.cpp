/*
 * Turns the layout's drawing calls into QPainter calls and answers its questions about text and
 * page size. Text is measured with the painter's current font, so setFont must come before
 * measuring or drawing. Lines start from a pen position kept here, because QPainter has none for
 * drawLine.
 */
#include "PainterCanvas.h"

#include <QPainter>
#include <QPrinter>

PainterCanvas::PainterCanvas(QPainter &painter, QPrinter &printer)
    : m_painter(painter)
    , m_printer(printer)
{
}

void PainterCanvas::setFont(const QString &name, int pointSize)
{
    QFont font(name);
    font.setPointSize(pointSize);
    m_painter.setFont(font);
}

void PainterCanvas::setPenWidth(int width)
{
    QPen pen(Qt::black);
    pen.setWidth(width);
    // Square caps run half the pen's width past each end, so separately drawn lines that meet at a
    // corner leave no notch.
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    m_painter.setPen(pen);
}

void PainterCanvas::moveTo(int x, int y)
{
    m_pen = {x, y};
}

void PainterCanvas::lineTo(int x, int y)
{
    m_painter.drawLine(m_pen, QPoint(x, y));
    m_pen = {x, y};
}

void PainterCanvas::drawText(int x, int y, const QString &text)
{
    // y is the top of the text, but QPainter wants the baseline: with y 100 and an ascent of 30 it
    // draws at 130.
    m_painter.drawText(QPoint(x, y + m_painter.fontMetrics().ascent()), text);
}

int PainterCanvas::textWidth(const QString &text)
{
    return m_painter.fontMetrics().horizontalAdvance(text);
}

int PainterCanvas::textHeight(const QString &)
{
    // The font's line height, the same for every text, even an empty one.
    return m_painter.fontMetrics().height();
}

int PainterCanvas::dpiX()
{
    return m_printer.logicalDpiX();
}

int PainterCanvas::dpiY()
{
    return m_printer.logicalDpiY();
}

int PainterCanvas::pageWidth()
{
    return m_printer.width();
}

int PainterCanvas::pageHeight()
{
    return m_printer.height();
}

void PainterCanvas::newPage()
{
    m_printer.newPage();
}
