/*
 * Stands in where no display server times are used: both time queries return none, which tells the
 * caller to read the clock.
 */
#include "PlainDisplayTiming.h"

#include <QCoreApplication>
#include <QWidget>

PlainDisplayTiming::PlainDisplayTiming(QString why)
    : m_why(std::move(why))
{
}

std::optional<std::int64_t> PlainDisplayTiming::showNow(QWidget *widget)
{
    // repaint() paints before it returns, whereas update() would only queue it.
    widget->repaint();
    return std::nullopt;
}

QString PlainDisplayTiming::name() const
{
    return QStringLiteral("the program's clock (%1)").arg(m_why);
}

QString PlainDisplayTiming::description() const
{
    return QCoreApplication::translate("DisplayTiming", "このコンピューターの時計（描いた後に読みます）");
}
