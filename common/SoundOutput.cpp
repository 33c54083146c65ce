#include "SoundOutput.h"

#include "rules/AppError.h"
#include "rules/WaveFile.h"

#include <QFile>

#include <SDL.h>

#include <array>
#include <map>
#include <vector>

namespace {

struct Cue {
    std::vector<float> samples; // mono, at the device's rate
};

struct Voice {
    const Cue *cue = nullptr;
    size_t position = 0;
};

const std::array<const char *, 4> CueNames = {"BIRD", "KASYA", "TIGER", "KARASU"};

} // namespace

struct SoundOutput::Mixer {
    SDL_AudioDeviceID device = 0;
    int channels = 2;
    std::map<QString, Cue> cues; // by upper-case name; never changed once open
    std::array<Voice, 16> voices{};
    bool opened = false;

    // Runs on the audio thread; the device lock keeps play calls out.
    static void mix(void *userdata, Uint8 *stream, int len)
    {
        auto &mixer = *static_cast<Mixer *>(userdata);
        auto *out = reinterpret_cast<float *>(stream);
        const size_t frames = size_t(len) / sizeof(float) / size_t(mixer.channels);
        std::fill(out, out + frames * size_t(mixer.channels), 0.0f);
        for (Voice &voice : mixer.voices) {
            if (!voice.cue)
                continue;
            const std::vector<float> &samples = voice.cue->samples;
            size_t frame = 0;
            for (; frame < frames && voice.position < samples.size(); ++frame, ++voice.position) {
                for (int ch = 0; ch < mixer.channels; ++ch)
                    out[frame * size_t(mixer.channels) + size_t(ch)] += samples[voice.position];
            }
            if (voice.position >= samples.size())
                voice = {};
        }
        for (size_t i = 0; i < frames * size_t(mixer.channels); ++i)
            out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
};

SoundOutput::SoundOutput()
    : m_mixer(std::make_unique<Mixer>())
{
}

SoundOutput::~SoundOutput()
{
    if (m_mixer->device != 0) {
        SDL_CloseAudioDevice(m_mixer->device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SoundOutput::open()
{
    Mixer &mixer = *m_mixer;
    if (mixer.opened)
        return;
    mixer.opened = true;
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
    want.callback = &Mixer::mix;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    mixer.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (mixer.device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    mixer.channels = have.channels;
    for (const char *name : CueNames) {
        QFile file(QStringLiteral(":/sounds/%1.wav").arg(QLatin1String(name)));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        if (const auto info = ParseWave(bytes))
            mixer.cues[QLatin1String(name)].samples = WaveToMono(bytes, *info, have.freq);
    }
    SDL_PauseAudioDevice(mixer.device, 0);
}

void SoundOutput::PlayResSound(const QString &name)
{
    const QString key = name.toUpper();
    if (std::find(CueNames.begin(), CueNames.end(), key.toLatin1()) == CueNames.end())
        throw AppError(QStringLiteral("サウンド %1 が見つかりません").arg(name));
    Mixer &mixer = *m_mixer;
    const auto found = mixer.cues.find(key);
    if (mixer.device == 0 || found == mixer.cues.end())
        return;
    const Cue &cue = found->second;
    SDL_LockAudioDevice(mixer.device);
    // A free voice, or else the one that has played longest.
    Voice *slot = &mixer.voices[0];
    for (Voice &voice : mixer.voices) {
        if (!voice.cue) {
            slot = &voice;
            break;
        }
        if (voice.position > slot->position)
            slot = &voice;
    }
    *slot = {&cue, 0};
    SDL_UnlockAudioDevice(mixer.device);
}
