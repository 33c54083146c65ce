/*
 * Picks the source of display times by matching the running Qt platform's name exactly: xcb and
 * wayland get their own class only when that backend was compiled in, and every other case gets a
 * PlainDisplayTiming that carries the reason.
 */
#include "DisplayTiming.h"

#include "common/PlainDisplayTiming.h"
#ifdef MILTOA_WITH_WAYLAND
#include "common/WaylandDisplayTiming.h"
#endif
#ifdef MILTOA_WITH_XCB
#include "common/X11DisplayTiming.h"
#endif

#include <QGuiApplication>

std::unique_ptr<DisplayTiming> DisplayTiming::forPlatform()
{
    // Empty until the QGuiApplication exists, so this must be called after it is constructed.
    const QString platform = QGuiApplication::platformName();
#ifdef MILTOA_WITH_XCB
    if (platform == QLatin1String("xcb"))
        return std::make_unique<X11DisplayTiming>();
#else
    if (platform == QLatin1String("xcb"))
        return std::make_unique<PlainDisplayTiming>(QStringLiteral("built without xcb"));
#endif
#ifdef MILTOA_WITH_WAYLAND
    if (platform == QLatin1String("wayland"))
        return std::make_unique<WaylandDisplayTiming>();
#else
    if (platform == QLatin1String("wayland"))
        return std::make_unique<PlainDisplayTiming>(QStringLiteral("built without Wayland"));
#endif
    return std::make_unique<PlainDisplayTiming>(
        QStringLiteral("the platform %1 tells no times").arg(platform));
}
