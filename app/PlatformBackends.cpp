/*
 * Turns the build's options and the running platform into concrete sound and timing objects. Sound
 * is settled when compiling: one branch of ChooseSoundBackends remains, and both the real output
 * and the teacher's description are made from it. Timing also depends on Qt's platform name at run
 * time, so the application object has to exist before ChooseDisplayTiming is called. Where the
 * build lacks the matching timing, a PlainDisplayTiming that carries the reason takes its place.
 */
#include "PlatformBackends.h"

#include "common/LogCategories.h"
#include "common/PlainDisplayTiming.h"
#include "common/SoundOutput.h"
#ifdef MILTOA_WITH_PULSE
#include "common/PulseSoundOutput.h"
#endif
#ifdef MILTOA_WITH_SDL
#include "common/SdlSoundOutput.h"
#endif
#ifdef MILTOA_WITH_WASAPI
#include "common/WasapiSoundOutput.h"
#endif
#if !defined(MILTOA_WITH_PULSE) && !defined(MILTOA_WITH_SDL) && !defined(MILTOA_WITH_WASAPI)
#include "common/SilentSoundOutput.h"
#endif
#ifdef MILTOA_WITH_WAYLAND
#include "common/WaylandDisplayTiming.h"
#endif
#ifdef MILTOA_WITH_WIN32_TIMING
#include "common/WindowsDisplayTiming.h"
#endif
#ifdef MILTOA_WITH_XCB
#include "common/X11DisplayTiming.h"
#endif

#include <QGuiApplication>

SoundBackends ChooseSoundBackends()
{
#if defined(MILTOA_WITH_WASAPI)
    // WASAPI is tested first, so it wins even in a build that also has PulseAudio or SDL.
    return {std::make_unique<WasapiSoundOutput>(), nullptr,
            "WASAPI, the default output device in shared mode"};
#elif defined(MILTOA_WITH_PULSE) && defined(MILTOA_WITH_SDL)
    return {std::make_unique<PulseSoundOutput>(), std::make_unique<SdlSoundOutput>(),
            "PulseAudio, SDL where no server answers at start"};
#elif defined(MILTOA_WITH_PULSE)
    return {std::make_unique<PulseSoundOutput>(), nullptr, "PulseAudio, no fallback (built without SDL)"};
#elif defined(MILTOA_WITH_SDL)
    return {std::make_unique<SdlSoundOutput>(), nullptr, "SDL, onsets not known (built without PulseAudio)"};
#else
    return {std::make_unique<SilentSoundOutput>(
                QCoreApplication::translate("SoundOutput", "このミルトアは音を出す部品なしで作られています")),
            nullptr, "silent (built without PulseAudio and SDL)"};
#endif
}

std::unique_ptr<SoundOutput> ChooseSoundOutput()
{
    // The choice text is a string literal, so it needs no owner; the two backends are moved into
    // the output, the fallback possibly null.
    SoundBackends chosen = ChooseSoundBackends();
    qCInfo(soundLog, "chosen: %s", chosen.choice);
    return std::make_unique<SoundOutput>(std::move(chosen.first), std::move(chosen.fallback));
}

QString SoundPathDescription()
{
    // Made only to be described: nothing is opened before start.
    const SoundBackends chosen = ChooseSoundBackends();
    // Every branch sets the first backend, so only the fallback needs a check.
    if (!chosen.fallback)
        return chosen.first->description();
    return QCoreApplication::translate("SoundOutput", "%1、サーバーが応答しないときは %2")
        .arg(chosen.first->description(), chosen.fallback->description());
}

namespace {

std::unique_ptr<DisplayTiming> DisplayTimingForPlatform()
{
    const QString platform = QGuiApplication::platformName();
#ifdef MILTOA_WITH_XCB
    if (platform == QLatin1String("xcb"))
        return std::make_unique<X11DisplayTiming>();
#else
    // Without this branch an xcb desktop would fall through to the last return, whose reason
    // blames the platform rather than the build.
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
#ifdef MILTOA_WITH_WIN32_TIMING
    if (platform == QLatin1String("windows"))
        return std::make_unique<WindowsDisplayTiming>();
#else
    if (platform == QLatin1String("windows"))
        return std::make_unique<PlainDisplayTiming>(QStringLiteral("built without the Windows timing"));
#endif
    // Reached for other platform names: "offscreen" gives the reason "the platform offscreen tells
    // no times".
    return std::make_unique<PlainDisplayTiming>(
        QStringLiteral("the platform %1 tells no times").arg(platform));
}

} // namespace

std::unique_ptr<DisplayTiming> ChooseDisplayTiming()
{
    std::unique_ptr<DisplayTiming> chosen = DisplayTimingForPlatform();
    qCInfo(timingLog).noquote() << "chosen:" << chosen->name();
    return chosen;
}
