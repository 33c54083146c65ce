#include "StartupWarmUp.h"

#ifdef MILTOA_WITH_FREEDESKTOP
#include <QDBusConnection>

#include <fontconfig/fontconfig.h>
#endif

StartupWarmUp::StartupWarmUp()
{
#ifdef MILTOA_WITH_FREEDESKTOP
    // Qt's font database sets fontconfig up through the same call, and uses
    // what this one made.
    m_fonts = std::thread([] { FcInit(); });
#endif
}

StartupWarmUp::~StartupWarmUp()
{
    for (std::thread *thread : {&m_fonts, &m_bus})
        if (thread->joinable())
            thread->join();
}

void StartupWarmUp::connectSessionBus()
{
#ifdef MILTOA_WITH_FREEDESKTOP
    if (!m_bus.joinable())
        m_bus = std::thread([] { QDBusConnection::sessionBus(); });
#endif
}
