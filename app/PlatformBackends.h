#pragma once
// The platform's backends, chosen once at start from those this build has
// (the MILTOA_WITH_* options) and said in the log (miltoa.timing,
// miltoa.sound) with why each fallback was taken.

#include "common/SoundBackend.h"

#include <memory>

class DisplayTiming;
class SoundOutput;

// The sound outputs, not yet started: WASAPI on Windows; PulseAudio, with
// SDL where no server answers at start; either alone where the build has
// only one; silent where it has none.
struct SoundBackends {
    std::unique_ptr<SoundBackend> first;
    std::unique_ptr<SoundBackend> fallback;
    const char *choice; // the choice and why, for the log
};
SoundBackends ChooseSoundBackends();
// The program's sound output, made of them; said in the log.
std::unique_ptr<SoundOutput> ChooseSoundOutput();
// How the chosen outputs time a cue, in words for a teacher.
QString SoundPathDescription();
// The display timing for the platform the application runs on, of those
// this build has: made once, for every trial window and the About box; said
// in the log.
std::unique_ptr<DisplayTiming> ChooseDisplayTiming();
