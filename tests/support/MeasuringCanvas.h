#pragma once
// A printout's canvas that passes every call on to the real painter and
// keeps where each text went and how wide it was in the font it was drawn
// in, and how far right a line reached.

#include "rules/PrintLayout.h"

#include <QString>

#include <algorithm>
#include <vector>

class MeasuringCanvas : public PrintCanvas
{
public:
    struct Text {
        int x, y, width;
        QString text;
    };
    PrintCanvas *inner = nullptr;
    std::vector<Text> texts;
    int pages = 1;
    int lineRight = 0; // the largest x a line was drawn to or from
    void setFont(const QString &name, int pointSize) override { inner->setFont(name, pointSize); }
    void setPenWidth(int width) override { inner->setPenWidth(width); }
    void moveTo(int x, int y) override
    {
        lineRight = std::max(lineRight, x);
        inner->moveTo(x, y);
    }
    void lineTo(int x, int y) override
    {
        lineRight = std::max(lineRight, x);
        inner->lineTo(x, y);
    }
    void drawText(int x, int y, const QString &text) override
    {
        texts.push_back({x, y, inner->textWidth(text), text});
        inner->drawText(x, y, text);
    }
    int textWidth(const QString &text) override { return inner->textWidth(text); }
    int textHeight(const QString &text) override { return inner->textHeight(text); }
    int dpiX() override { return inner->dpiX(); }
    int dpiY() override { return inner->dpiY(); }
    int pageWidth() override { return inner->pageWidth(); }
    int pageHeight() override { return inner->pageHeight(); }
    void newPage() override
    {
        ++pages;
        inner->newPage();
    }
};
