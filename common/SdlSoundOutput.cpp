/*
 * Plays cues through SDL without knowing when they are heard. Opening the device can block, so it
 * runs on a thread of its own, while play, heard and status look at the phase and return without
 * waiting for it. Once open, SDL's audio thread pulls blocks from the mixer and counts the frames,
 * and play schedules each cue at that count. The state's mutex guards the phase and device; SDL's
 * device lock guards the mixer and the count.
 */
#include "SdlSoundOutput.h"

#include "common/LogCategories.h"
#include "rules/CueMixer.h"

#include <SDL.h>

#include <chrono>
#include <mutex>
#include <thread>

class SdlSoundOutput::Device
{
public:
    // Limits only what status() reports; the opening itself is not cancelled.
    static constexpr auto OpenLimit = std::chrono::seconds(3);

    ~Device()
    {
        std::unique_lock lock(m_state->mutex);
        if (m_state->phase == Phase::Opening) {
            // Stuck inside SDL: the thread is left to the end of the process.
            lock.unlock();
            // The thread holds its own shared_ptr to the state, so the mutex and fields it still
            // uses outlive this object. Destroying a std::thread that is still joinable would end
            // the program.
            m_thread.detach();
            return;
        }
        lock.unlock();
        if (m_thread.joinable())
            m_thread.join();
        // Closing the device ends the callback, which has only a bare pointer to the state, so
        // this must happen before m_state is released. A failed opening leaves device at 0 and has
        // nothing to close.
        if (m_state->device != 0) {
            SDL_CloseAudioDevice(m_state->device);
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

    // May be called from any thread, once.
    void startOpening()
    {
        std::lock_guard lock(m_state->mutex);
        // A failed opening is not tried again: the phase never goes back to NotTried.
        if (m_state->phase != Phase::NotTried)
            return;
        m_state->phase = Phase::Opening;
        m_state->since = std::chrono::steady_clock::now();
        m_thread = std::thread(&Device::openDevice, m_state);
    }

    // Returns a cue with played false unless the device is open; a played cue has no onset filled
    // in here.
    CueStart play(const std::vector<float> *samples)
    {
        CueStart cue;
        std::unique_lock lock(m_state->mutex);
        if (m_state->phase != Phase::Open)
            return cue;
        const SDL_AudioDeviceID device = m_state->device;
        // The mutex is released before the device lock is taken, so play never holds both.
        lock.unlock();
        SDL_LockAudioDevice(device);
        // framesMixed is the first frame of the next block, the earliest one still open. After two
        // blocks of 256 frames it is 512, and the cue starts at frame 512.
        m_state->mixer.schedule(samples, m_state->framesMixed);
        SDL_UnlockAudioDevice(device);
        cue.played = true;
        return cue;
    }

    // Tells only that the device is playing now, not that this cue came out. Without an open
    // device the id is 0, which SDL reports as stopped.
    bool heard(const CueStart &cue)
    {
        return cue.played && SDL_GetAudioDeviceStatus(deviceIfOpen()) == SDL_AUDIO_PLAYING;
    }

    SoundStatus status()
    {
        SoundStatus status;
        std::lock_guard lock(m_state->mutex);
        status.output = QStringLiteral("SDL");
        if (!m_state->driver.isEmpty())
            status.output += QStringLiteral(" (") + m_state->driver + u')';
        status.reason = m_state->reason;
        switch (m_state->phase) {
        case Phase::Open:
            status.state = SoundStatus::State::Ready;
            break;
        case Phase::Opening:
            // At 2.9 s this is still Starting, from 3 s on Unavailable. The phase stays Opening,
            // so a device that opens late still becomes Ready.
            if (std::chrono::steady_clock::now() - m_state->since < OpenLimit) {
                status.state = SoundStatus::State::Starting;
            } else {
                status.state = SoundStatus::State::Unavailable;
                status.reason = NoAnswer();
            }
            break;
        case Phase::NotTried:
        case Phase::Failed:
            status.state = SoundStatus::State::Unavailable;
            break;
        }
        return status;
    }

private:
    enum class Phase { NotTried, Opening, Open, Failed };
    struct State {
        std::mutex mutex;
        Phase phase = Phase::NotTried;
        std::chrono::steady_clock::time_point since;
        SDL_AudioDeviceID device = 0;
        QString driver;
        QString reason;
        // Used on SDL's audio thread and under the device lock.
        CueMixer mixer;
        std::int64_t framesMixed = 0;
    };

    SDL_AudioDeviceID deviceIfOpen()
    {
        std::lock_guard lock(m_state->mutex);
        return m_state->phase == Phase::Open ? m_state->device : 0;
    }

    // Takes the shared_ptr by value to keep the state alive, and holds the mutex only after the
    // slow SDL calls, so that status() can answer meanwhile.
    static void openDevice(std::shared_ptr<State> state)
    {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "pipewire,pulseaudio,alsa");
        SDL_SetHint(SDL_HINT_APP_NAME, "miltoa");
        SDL_AudioDeviceID device = 0;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            SDL_AudioSpec want{};
            want.freq = Rate;
            want.format = AUDIO_F32SYS;
            want.channels = Channels;
            want.samples = 256;
            want.callback = &Device::mix;
            want.userdata = state.get();
            // With no changes allowed, SDL converts to the hardware's format itself, so mix() can
            // count on float samples at Rate and Channels.
            device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
            if (device == 0)
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        std::lock_guard lock(state->mutex);
        if (device == 0) {
            state->phase = Phase::Failed;
            state->reason = QString::fromUtf8(SDL_GetError());
            qCInfo(soundLog) << "SDL's output could not be opened:" << state->reason;
            return;
        }
        state->device = device;
        state->driver = QString::fromUtf8(SDL_GetCurrentAudioDriver());
        state->phase = Phase::Open;
        qCInfo(soundLog) << "playing through SDL" << state->driver << "(onsets not known)";
        // SDL opens devices paused; the callback starts running only from here.
        SDL_PauseAudioDevice(device, 0);
    }

    // Runs on SDL's audio thread; the device lock keeps play calls out.
    static void mix(void *data, Uint8 *stream, int len)
    {
        auto &state = *static_cast<State *>(data);
        const std::size_t frames = std::size_t(len) / FrameBytes;
        state.mixer.mix(reinterpret_cast<float *>(stream), state.framesMixed, frames, Channels);
        // Advances only after mixing, so the count stays the start of the next block.
        state.framesMixed += std::int64_t(frames);
    }

    std::shared_ptr<State> m_state = std::make_shared<State>();
    std::thread m_thread;
};

// The Device exists from the start, so the calls below need no null check; before start() it
// reports Unavailable and plays nothing.
SdlSoundOutput::SdlSoundOutput()
    : m_device(std::make_unique<Device>())
{
}

SdlSoundOutput::~SdlSoundOutput() = default;

// The callback is ignored; a failed opening shows only in status() and the log.
void SdlSoundOutput::start(std::function<void()>)
{
    m_device->startOpening();
}

CueStart SdlSoundOutput::play(const std::vector<float> *samples)
{
    return m_device->play(samples);
}

bool SdlSoundOutput::heard(const CueStart &cue)
{
    return m_device->heard(cue);
}

SoundStatus SdlSoundOutput::status()
{
    return m_device->status();
}

QString SdlSoundOutput::description() const
{
    return QCoreApplication::translate("SoundOutput", "SDL（音を渡した時刻。聞こえた時刻は分かりません）");
}
