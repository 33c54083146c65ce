#pragma once
// The four sound cues, played from memory through one audio output that is
// opened once at start-up and kept open. Playing returns at once; cues mix
// over one another. Without a sound device the program goes on silently.

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

// Opens the audio output and prepares the cues; silent when it cannot.
void InitSound();
void ShutdownSound();
bool SoundOutputOpen();

// Plays the cue of that name ("bird", "kasya", "tiger", "karasu", any case).
// An unknown name is an error (AppError).
void PlayResSound(const QString &name);

// When set, plays are reported here as well (tests listen to the cues).
void SetSoundListener(std::function<void(const QString &name)> listener);

// Monotonic times (ns) of the latest play call of a cue and of the audio
// callback that wrote its first sample; for the timing bench.
struct CueTiming {
    std::int64_t playCallNs = 0;
    std::int64_t firstSampleNs = 0;
};
std::optional<CueTiming> LastCueTiming(const QString &name);
