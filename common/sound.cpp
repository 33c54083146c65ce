/*
 * Mixes short cues into one SDL audio stream. InitSound opens the device, loads the cues as mono
 * samples at the device's rate and then starts the callback; PlayResSound puts a cue into a voice,
 * which Mix plays out on the audio thread. Both threads share the Mixer: voices change under the
 * device lock, the time stamps are atomic, and the cue map must stay as it is while the device
 * runs. After a failed start device is 0 and plays make no sound.
 */
#include "sound.h"

#include "common/WaveFile.h"
#include "common/func.h"

#include <QFile>

#include <SDL.h>

#include <array>
#include <atomic>
#include <chrono>
#include <map>
#include <vector>

namespace {

std::int64_t NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Cue {
    std::vector<float> samples; // mono, at the device's rate
    std::atomic<std::int64_t> playCallNs{0};
    // Atomic because Mix writes it on the audio thread while LastCueTiming may read it on another;
    // 0 means not yet written.
    std::atomic<std::int64_t> firstSampleNs{0};
};

struct Voice {
    // Null marks a free voice. Map nodes do not move, so the pointer holds while the cue stays in
    // the map.
    Cue *cue = nullptr;
    size_t position = 0;
};

struct Mixer {
    SDL_AudioDeviceID device = 0;
    int channels = 2;
    std::map<QString, Cue> cues; // by upper-case name; never changed once open
    std::array<Voice, 16> voices{};
    std::function<void(const QString &)> listener;
    bool initialised = false;
};

Mixer &TheMixer()
{
    static Mixer mixer;
    return mixer;
}

const std::array<const char *, 4> CueNames = {"BIRD", "KASYA", "TIGER", "KARASU"};

void Mix(void *userdata, Uint8 *stream, int len)
{
    // Runs on the audio thread; the device lock keeps play calls out.
    auto &mixer = *static_cast<Mixer *>(userdata);
    auto *out = reinterpret_cast<float *>(stream);
    // len counts bytes: 2048 bytes of stereo floats are 2048 / 4 / 2 = 256 frames.
    const size_t frames = size_t(len) / sizeof(float) / size_t(mixer.channels);
    // The voices add to the buffer, so it has to start silent.
    std::fill(out, out + frames * size_t(mixer.channels), 0.0f);
    const std::int64_t now = NowNs();
    for (Voice &voice : mixer.voices) {
        if (!voice.cue)
            continue;
        // Position 0 means that this block holds the cue's first sample.
        if (voice.position == 0)
            voice.cue->firstSampleNs.store(now, std::memory_order_relaxed);
        const std::vector<float> &samples = voice.cue->samples;
        size_t frame = 0;
        for (; frame < frames && voice.position < samples.size(); ++frame, ++voice.position) {
            for (int ch = 0; ch < mixer.channels; ++ch)
                out[frame * size_t(mixer.channels) + size_t(ch)] += samples[voice.position];
        }
        if (voice.position >= samples.size())
            voice = {};
    }
    // Overlapping cues can add up beyond full scale: 0.7 + 0.7 is cut to 1.0.
    for (size_t i = 0; i < frames * size_t(mixer.channels); ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

} // namespace

void InitSound()
{
    Mixer &mixer = TheMixer();
    if (mixer.initialised)
        return;
    // Set before anything can fail, so a failed start is not tried again.
    mixer.initialised = true;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // SDL would pick its PulseAudio driver on PipeWire, at twice the latency.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "pipewire,pulseaudio,alsa");
    SDL_SetHint(SDL_HINT_APP_NAME, "miltoa");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return;
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 256;
    want.callback = Mix;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    // With no changes allowed, SDL converts for the hardware itself, so Mix can count on float
    // samples.
    mixer.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (mixer.device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    mixer.channels = have.channels;
    for (const char *name : CueNames) {
        QFile file(QStringLiteral(":/sounds/%1.wav").arg(QLatin1String(name)));
        // A cue that cannot be loaded stays out of the map, and playing it is silent.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        if (const auto info = ParseWave(bytes))
            mixer.cues[QLatin1String(name)].samples = WaveToMono(bytes, *info, have.freq);
    }
    // The device opens paused; starting it only now keeps Mix from running while the map is being
    // filled.
    SDL_PauseAudioDevice(mixer.device, 0);
}

// Closing the device ends the callbacks, and device 0 makes a second call do nothing. initialised
// stays true, so a later InitSound does not open the device again.
void ShutdownSound()
{
    Mixer &mixer = TheMixer();
    if (mixer.device != 0) {
        SDL_CloseAudioDevice(mixer.device);
        mixer.device = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SoundOutputOpen()
{
    return TheMixer().device != 0;
}

void SetSoundListener(std::function<void(const QString &)> listener)
{
    TheMixer().listener = std::move(listener);
}

void PlayResSound(const QString &name)
{
    const QString key = name.toUpper();
    // Checked against the fixed names, not the loaded cues, so a wrong name throws even without a
    // sound device.
    if (std::find(CueNames.begin(), CueNames.end(), key.toLatin1()) == CueNames.end())
        throw AppError(QStringLiteral("サウンド %1 が見つかりません").arg(name));
    Mixer &mixer = TheMixer();
    // Told before the device check, so a listener hears of plays on a machine without sound.
    if (mixer.listener)
        mixer.listener(name);
    const auto found = mixer.cues.find(key);
    if (mixer.device == 0 || found == mixer.cues.end())
        return;
    Cue &cue = found->second;
    // Cleared first, so that until the callback runs a reader sees 0 and not the time of the play
    // before.
    cue.firstSampleNs.store(0, std::memory_order_relaxed);
    cue.playCallNs.store(NowNs(), std::memory_order_relaxed);
    SDL_LockAudioDevice(mixer.device);
    // A free voice, or else the one that has played longest.
    Voice *slot = &mixer.voices[0];
    for (Voice &voice : mixer.voices) {
        if (!voice.cue) {
            slot = &voice;
            break;
        }
        // position counts the samples played, so the largest has sounded longest; with all sixteen
        // busy that cue is cut off.
        if (voice.position > slot->position)
            slot = &voice;
    }
    *slot = {&cue, 0};
    SDL_UnlockAudioDevice(mixer.device);
}

std::optional<CueTiming> LastCueTiming(const QString &name)
{
    const auto found = TheMixer().cues.find(name.toUpper());
    if (found == TheMixer().cues.end())
        return std::nullopt;
    // A cue loaded but not yet played gives two zeros.
    return CueTiming{found->second.playCallNs.load(), found->second.firstSampleNs.load()};
}
