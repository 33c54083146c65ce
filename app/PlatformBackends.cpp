#include "PlatformBackends.h"

#include "common/DisplayTiming.h"
#include "common/LogCategories.h"
#include "common/SoundOutput.h"
#ifdef MILTOA_WITH_PULSE
#include "common/PulseSoundOutput.h"
#endif
#ifdef MILTOA_WITH_SDL
#include "common/SdlSoundOutput.h"
#endif
#if !defined(MILTOA_WITH_PULSE) && !defined(MILTOA_WITH_SDL)
#include "common/SilentSoundOutput.h"
#endif

SoundBackends ChooseSoundBackends()
{
#if defined(MILTOA_WITH_PULSE) && defined(MILTOA_WITH_SDL)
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
    SoundBackends chosen = ChooseSoundBackends();
    qCInfo(soundLog, "chosen: %s", chosen.choice);
    return std::make_unique<SoundOutput>(std::move(chosen.first), std::move(chosen.fallback));
}

QString SoundPathDescription()
{
    // Made only to be described: nothing is opened before start.
    const SoundBackends chosen = ChooseSoundBackends();
    if (!chosen.fallback)
        return chosen.first->description();
    return QCoreApplication::translate("SoundOutput", "%1、サーバーが応答しないときは %2")
        .arg(chosen.first->description(), chosen.fallback->description());
}

void LogDisplayTiming()
{
    qCInfo(timingLog).noquote() << "chosen:" << DisplayTiming::forPlatform()->name();
}
