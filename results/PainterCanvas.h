/*
 * A canvas that borrows its painter and printer, so both must outlive it. The painter must already
 * be active on that printer, since sizes come from the printer while drawing and text measuring go
 * through the painter.
 */
#pragma once
// Draws the printout's layout on a QPainter over a QPrinter, in device
// pixels.

#include "rules/PrintLayout.h"

#include <QPoint>

class QPainter;
class QPrinter;

class PainterCanvas final : public PrintCanvas
{
public:
    PainterCanvas(QPainter &painter, QPrinter &printer);
    void setFont(const QString &name, int pointSize) override;
    void setPenWidth(int width) override;
    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    void drawText(int x, int y, const QString &text) override;
    int textWidth(const QString &text) override;
    int textHeight(const QString &text) override;
    int dpiX() override;
    int dpiY() override;
    int pageWidth() override;
    int pageHeight() override;
    void newPage() override;

private:
    QPainter &m_painter;
    QPrinter &m_printer;
    // Where the next line starts, (0, 0) at first; moveTo and lineTo both update it.
    QPoint m_pen;
};
