#include "DisplayTiming.h"

#include "common/PlainDisplayTiming.h"
#include "common/WaylandDisplayTiming.h"
#include "common/X11DisplayTiming.h"

#include <QGuiApplication>

std::unique_ptr<DisplayTiming> DisplayTiming::forPlatform()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb"))
        return std::make_unique<X11DisplayTiming>();
    if (platform == QLatin1String("wayland"))
        return std::make_unique<WaylandDisplayTiming>();
    return std::make_unique<PlainDisplayTiming>();
}
