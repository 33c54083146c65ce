/*
 * Plays cues through an SDL audio device that a separate thread opens. The outer class forwards
 * its calls to Device, whose shared State holds the SDL functions, the opening phase and the
 * mixer. Opening publishes its result in the phase under the mutex, and play, heard and status
 * look there before they rely on the device. From then on SDL's audio thread pulls blocks through
 * mix, while play adds cues between blocks under SDL's device lock.
 */
#include "SdlSoundOutput.h"

#include "common/LogCategories.h"
#include "common/SharedLibrary.h"
#include "rules/CueMixer.h"

#include <SDL.h>

#include <chrono>
#include <mutex>
#include <thread>

namespace {

// SDL's functions this output calls, taken from the library on the opening
// thread: linked, SDL's own libraries (its video drivers' among them) would
// load before the first window is painted.
struct SdlFunctions {
    // decltype only takes the signature from SDL's header; it does not refer to the function
    // itself, so nothing here needs linking to SDL.
    decltype(&SDL_CloseAudioDevice) CloseAudioDevice = nullptr;
    decltype(&SDL_GetAudioDeviceStatus) GetAudioDeviceStatus = nullptr;
    decltype(&SDL_GetCurrentAudioDriver) GetCurrentAudioDriver = nullptr;
    decltype(&SDL_GetError) GetError = nullptr;
    decltype(&SDL_InitSubSystem) InitSubSystem = nullptr;
    decltype(&SDL_LockAudioDevice) LockAudioDevice = nullptr;
    decltype(&SDL_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&SDL_PauseAudioDevice) PauseAudioDevice = nullptr;
    decltype(&SDL_QuitSubSystem) QuitSubSystem = nullptr;
    decltype(&SDL_SetHint) SetHint = nullptr;
    decltype(&SDL_UnlockAudioDevice) UnlockAudioDevice = nullptr;

    // Empty when every function was found; else why not.
    QString load(SharedLibrary &library)
    {
        if (!library.load())
            return library.error();
        // A missing function does not stop the others from being looked up; the library keeps the
        // first one's name as its error.
        library.resolve(CloseAudioDevice, "SDL_CloseAudioDevice");
        library.resolve(GetAudioDeviceStatus, "SDL_GetAudioDeviceStatus");
        library.resolve(GetCurrentAudioDriver, "SDL_GetCurrentAudioDriver");
        library.resolve(GetError, "SDL_GetError");
        library.resolve(InitSubSystem, "SDL_InitSubSystem");
        library.resolve(LockAudioDevice, "SDL_LockAudioDevice");
        library.resolve(OpenAudioDevice, "SDL_OpenAudioDevice");
        library.resolve(PauseAudioDevice, "SDL_PauseAudioDevice");
        library.resolve(QuitSubSystem, "SDL_QuitSubSystem");
        library.resolve(SetHint, "SDL_SetHint");
        library.resolve(UnlockAudioDevice, "SDL_UnlockAudioDevice");
        return library.error();
    }
};

} // namespace

class SdlSoundOutput::Device
{
public:
    static constexpr auto OpenLimit = std::chrono::seconds(3);

    explicit Device(const QString &libraryFile)
        : m_state(std::make_shared<State>(libraryFile))
    {
    }

    // The phase decides how to end. While opening is under way a join could block for ever, so the
    // thread is let go. Otherwise it has published its result and can be joined.
    ~Device()
    {
        std::unique_lock lock(m_state->mutex);
        if (m_state->phase == Phase::Opening) {
            // Stuck inside SDL: the thread is left to the end of the process.
            lock.unlock();
            m_thread.detach();
            return;
        }
        lock.unlock();
        if (m_thread.joinable())
            m_thread.join();
        // Closing the device ends SDL's callbacks, which hold a bare pointer to State, so it must
        // come before State is released.
        if (m_state->device != 0) {
            m_state->sdl.CloseAudioDevice(m_state->device);
            m_state->sdl.QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

    // May be called from any thread, once.
    void startOpening()
    {
        std::lock_guard lock(m_state->mutex);
        // A second call does nothing; assigning a new thread over one not yet joined would end the
        // process.
        if (m_state->phase != Phase::NotTried)
            return;
        m_state->phase = Phase::Opening;
        m_state->since = std::chrono::steady_clock::now();
        // The thread gets its own share of State, so State outlives this Device if the thread has
        // to be detached.
        m_thread = std::thread(&Device::openDevice, m_state);
    }

    CueStart play(const std::vector<float> *samples)
    {
        CueStart cue;
        std::unique_lock lock(m_state->mutex);
        if (m_state->phase != Phase::Open)
            return cue;
        const SDL_AudioDeviceID device = m_state->device;
        // The device lock may wait for a block being mixed, so the mutex is given back first and
        // status calls are not held up. The device number stays valid, as only the destructor
        // closes it.
        lock.unlock();
        m_state->sdl.LockAudioDevice(device);
        // framesMixed is the first frame not yet mixed. With 512 frames mixed, the cue starts at
        // frame 512, the beginning of the next block. Under the device lock the count cannot move
        // between reading it and scheduling.
        m_state->mixer.schedule(samples, m_state->framesMixed);
        m_state->sdl.UnlockAudioDevice(device);
        cue.played = true;
        return cue;
    }

    bool heard(const CueStart &cue)
    {
        const SDL_AudioDeviceID device = deviceIfOpen();
        // This tells only that the device is running now; it does not follow the single cue to its
        // end.
        return cue.played && device != 0 && m_state->sdl.GetAudioDeviceStatus(device) == SDL_AUDIO_PLAYING;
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
            // The phase stays Opening after the limit: at 2 seconds the answer is Starting, from 3
            // seconds Unavailable. If SDL opens later after all, the next call reports Ready.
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
        explicit State(const QString &libraryFile)
            : library(libraryFile)
        {
        }
        // Loaded on the opening thread; used elsewhere only once it is open.
        SharedLibrary library;
        // Written by the opening thread without the mutex. Others may use it once they have seen
        // Open under the mutex, which makes the finished table visible to them.
        SdlFunctions sdl;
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
        // SDL never gives 0 to a device it opened, so 0 can stand for none.
        return m_state->phase == Phase::Open ? m_state->device : 0;
    }

    // Static, and working on State alone, because the Device may be gone before SDL returns. SDL
    // is called without the mutex while it opens, so that status can still answer.
    static void openDevice(std::shared_ptr<State> state)
    {
        if (const QString missing = state->sdl.load(state->library); !missing.isEmpty()) {
            qCWarning(soundLog) << "SDL cannot be used:" << missing;
            std::lock_guard lock(state->mutex);
            state->phase = Phase::Failed;
            state->reason = missing;
            return;
        }
        // Hints go in before the audio subsystem starts, since SDL picks its driver then, trying
        // the listed ones in order.
        state->sdl.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        state->sdl.SetHint(SDL_HINT_AUDIODRIVER, "pipewire,pulseaudio,alsa");
        state->sdl.SetHint(SDL_HINT_APP_NAME, "miltoa");
        SDL_AudioDeviceID device = 0;
        if (state->sdl.InitSubSystem(SDL_INIT_AUDIO) == 0) {
            SDL_AudioSpec want{};
            want.freq = Rate;
            want.format = AUDIO_F32SYS;
            want.channels = Channels;
            // 256 frames at 48000 Hz are about 5.3 ms, which keeps a cue's wait for the next block
            // short.
            want.samples = 256;
            want.callback = &Device::mix;
            want.userdata = state.get();
            // No changes to the format are allowed, so SDL converts for the device where needed
            // and mix can count on floats, two channels and Rate.
            device = state->sdl.OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
            if (device == 0)
                state->sdl.QuitSubSystem(SDL_INIT_AUDIO);
        }
        std::lock_guard lock(state->mutex);
        if (device == 0) {
            state->phase = Phase::Failed;
            state->reason = QString::fromUtf8(state->sdl.GetError());
            qCInfo(soundLog) << "SDL's output could not be opened:" << state->reason;
            return;
        }
        state->device = device;
        state->driver = QString::fromUtf8(state->sdl.GetCurrentAudioDriver());
        state->phase = Phase::Open;
        qCInfo(soundLog) << "playing through SDL" << state->driver << "(onsets not known)";
        // SDL opens a device paused; mix is first called after this.
        state->sdl.PauseAudioDevice(device, 0);
    }

    // Runs on SDL's audio thread; the device lock keeps play calls out.
    static void mix(void *data, Uint8 *stream, int len)
    {
        auto &state = *static_cast<State *>(data);
        // len is in bytes: 2048 bytes at 8 bytes a frame make 256 frames.
        const std::size_t frames = std::size_t(len) / FrameBytes;
        state.mixer.mix(reinterpret_cast<float *>(stream), state.framesMixed, frames, Channels);
        // Advanced only after mixing, so that the next block, and a cue scheduled before it, start
        // right where this one ended.
        state.framesMixed += std::int64_t(frames);
    }

    std::shared_ptr<State> m_state;
    std::thread m_thread;
};

SdlSoundOutput::SdlSoundOutput(const QString &libraryFile)
    : m_device(std::make_unique<Device>(libraryFile))
{
}

SdlSoundOutput::~SdlSoundOutput() = default;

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
