#include "PlainDisplayTiming.h"

#include <QWidget>

std::optional<std::int64_t> PlainDisplayTiming::showNow(QWidget *widget)
{
    widget->repaint();
    return std::nullopt;
}
