#pragma once
// A printout's canvas and printer that record every call as a line of text,
// with simple font metrics, so that a test can check each coordinate.

#include "rules/PrintLayout.h"

#include <QStringList>

class RecordingCanvas : public PrintCanvas
{
public:
    RecordingCanvas(int dpi, int width)
        : dpi(dpi)
        , width(width)
    {
    }
    void setFont(const QString &name, int pointSize) override
    {
        log << QStringLiteral("font %1 %2").arg(name).arg(pointSize);
        size = pointSize;
    }
    void setPenWidth(int w) override { log << QStringLiteral("pen %1").arg(w); }
    void moveTo(int x, int y) override { log << QStringLiteral("move %1,%2").arg(x).arg(y); }
    void lineTo(int x, int y) override { log << QStringLiteral("line %1,%2").arg(x).arg(y); }
    void drawText(int x, int y, const QString &text) override
    {
        log << QStringLiteral("text %1,%2 %3").arg(x).arg(y).arg(text);
    }
    // Every character 10 device pixels wide, text 40 high; with widthFollowsSize
    // charWidth at 12 points and in proportion at other sizes.
    int textWidth(const QString &text) override
    {
        return (widthFollowsSize ? charWidth * size / 12 : charWidth) * int(text.size());
    }
    int textHeight(const QString &) override { return 40; }
    int dpiX() override { return dpi; }
    int dpiY() override { return dpi; }
    int pageWidth() override { return width; }
    int pageHeight() override { return height; }
    void newPage() override { log << QStringLiteral("page"); }
    int dpi;
    int width;
    int height = 6849; // A4 portrait at 600 dpi less the default margins
    int charWidth = 10;
    bool widthFollowsSize = false;
    int size = 12;
    QStringList log;
};

class RecordingPrinter : public PrinterDevice
{
public:
    RecordingPrinter(int dpi, int width)
        : canvas(dpi, width)
    {
    }
    void setPortrait() override { calls << QStringLiteral("portrait"); }
    PrintCanvas &beginDocument(const QString &title) override
    {
        calls << QStringLiteral("begin ") + title;
        return canvas;
    }
    void finishDocument() override { calls << QStringLiteral("end"); }
    RecordingCanvas canvas;
    QStringList calls;
};
