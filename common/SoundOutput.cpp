#include "SoundOutput.h"

#include "rules/AppError.h"
#include "rules/CueMixer.h"
#include "rules/CueStream.h"
#include "rules/ResponseClock.h"
#include "rules/WaveFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>

#include <SDL.h>
#include <pulse/pulseaudio.h>
#include <pulse/rtclock.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace {

Q_LOGGING_CATEGORY(soundLog, "miltoa.sound")

constexpr int Rate = 48000;
constexpr int Channels = 2;
constexpr int FrameBytes = Channels * sizeof(float);
const std::array<const char *, 4> CueNames = {"BIRD", "KASYA", "TIGER", "KARASU"};

QString NoAnswer()
{
    return QCoreApplication::translate("SoundOutput", "応答がありません");
}

} // namespace

struct SoundOutput::Cues {
    std::map<QString, std::vector<float>> samples; // by upper-case name, mono at Rate
};

// An audio stream that mixes the scheduled cues. Every call may come from
// any thread and returns at once.
class SoundOutput::Output
{
public:
    virtual ~Output() = default;
    // Schedules the samples as early as the stream allows, where the stream
    // plays (and, where it has a clock, where its time is known now).
    virtual CueStart play(const std::vector<float> *samples) = 0;
    virtual bool heard(const CueStart &cue) = 0;
    virtual SoundStatus status() = 0;
};

namespace {

// PulseAudio's client library, with PulseAudio or PipeWire's PulseAudio
// service, run on a thread of its own. Everything it does is asynchronous:
// connecting, and connecting again a second after the server went away.
//
// The server's reports of the stream's timing say which frame it has taken
// and how much sound the device still holds before that frame is heard, so
// a cue placed at a later frame has a known onset. The program asks for a
// report every 10 to 20 ms, at moments spread at random (PipeWire's reports
// run ahead by up to a graph cycle: see StreamClock), and a cue is placed
// only while the reports are fresh.
class PulseOutput final : public SoundOutput::Output
{
public:
    // unreachable is called once, on the output's thread, when no server
    // answered the first attempt.
    explicit PulseOutput(std::function<void()> unreachable)
        : m_unreachable(std::move(unreachable))
    {
    }

    ~PulseOutput() override
    {
        if (!m_loop)
            return;
        pa_threaded_mainloop_stop(m_loop);
        teardown();
        for (pa_time_event *timer : {m_retryTimer, m_deadline})
            if (timer)
                m_api->time_free(timer);
        pa_threaded_mainloop_free(m_loop);
    }

    void start()
    {
        m_loop = pa_threaded_mainloop_new();
        if (!m_loop) {
            cannotRun(QStringLiteral("pa_threaded_mainloop_new"));
            return;
        }
        m_api = pa_threaded_mainloop_get_api(m_loop);
        connectContext();
        if (pa_threaded_mainloop_start(m_loop) < 0) {
            teardown();
            pa_threaded_mainloop_free(m_loop);
            m_loop = nullptr;
            cannotRun(QStringLiteral("pa_threaded_mainloop_start"));
        }
    }

    CueStart play(const std::vector<float> *samples) override
    {
        if (!m_loop)
            return {};
        pa_threaded_mainloop_lock(m_loop);
        // The first frame not yet written: the earliest the cue can start.
        const std::int64_t start = m_framesWritten;
        const CueStart cue = m_streamReady ? m_cues.place(start, MonotonicNs()) : CueStart{};
        if (cue.played)
            m_mixer.schedule(samples, start);
        pa_threaded_mainloop_unlock(m_loop);
        return cue;
    }

    bool heard(const CueStart &cue) override
    {
        if (!m_loop)
            return false;
        pa_threaded_mainloop_lock(m_loop);
        const bool heard = m_cues.heard(cue, MonotonicNs());
        pa_threaded_mainloop_unlock(m_loop);
        return heard;
    }

    SoundStatus status() override
    {
        SoundStatus status;
        if (m_loop)
            pa_threaded_mainloop_lock(m_loop);
        status.output = m_serverName.isEmpty() ? QStringLiteral("PulseAudio") : m_serverName;
        if (m_streamReady)
            status.state = SoundStatus::State::Ready;
        else if (!m_firstAttemptDone)
            status.state = SoundStatus::State::Starting;
        else
            status.state = SoundStatus::State::Unavailable;
        status.reason = m_reason;
        if (m_loop)
            pa_threaded_mainloop_unlock(m_loop);
        return status;
    }

private:
    // The client library itself cannot run: no server will ever be asked.
    void cannotRun(const QString &what)
    {
        m_reason = what;
        m_firstAttemptDone = true;
        if (m_unreachable)
            m_unreachable();
    }

    // Everything below runs on the output's thread, with its lock held (or
    // before the thread starts, or after it stopped).

    void connectContext()
    {
        m_context = pa_context_new(m_api, "miltoa");
        if (!m_context) {
            failed(QStringLiteral("pa_context_new"));
            return;
        }
        pa_context_set_state_callback(m_context, &PulseOutput::contextChanged, this);
        if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            // The state callback has usually said so already, with the reason.
            if (m_context)
                failed(QString::fromUtf8(pa_strerror(pa_context_errno(m_context))));
            return;
        }
        // A server that takes the connection but never answers (stopped, or
        // hung) counts as gone.
        restartTimer(m_deadline, 5'000'000, &PulseOutput::deadlinePassed);
    }

    static void contextChanged(pa_context *context, void *self)
    {
        auto &output = *static_cast<PulseOutput *>(self);
        switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY:
            if (pa_operation *asked = pa_context_get_server_info(context, &PulseOutput::serverKnown, self))
                pa_operation_unref(asked);
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            output.failed(QString::fromUtf8(pa_strerror(pa_context_errno(context))));
            break;
        default:
            break;
        }
    }

    // PipeWire's PulseAudio service counts a graph cycle's frames as played
    // when the cycle takes them, and its reports run ahead (see StreamClock);
    // PulseAudio's own reports do not.
    static void serverKnown(pa_context *, const pa_server_info *info, void *self)
    {
        auto &output = *static_cast<PulseOutput *>(self);
        if (!output.m_context)
            return;
        output.m_pipeWire = info && info->server_name && std::strstr(info->server_name, "PipeWire");
        if (info && info->server_name)
            output.m_serverName = QString::fromUtf8(info->server_name)
                + (info->server_version ? QStringLiteral(" ") + QString::fromUtf8(info->server_version)
                                        : QString());
        output.connectStream();
    }

    void connectStream()
    {
        const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, Rate, Channels};
        m_stream = pa_stream_new(m_context, "cues", &format, nullptr);
        if (!m_stream) {
            failed(QString::fromUtf8(pa_strerror(pa_context_errno(m_context))));
            return;
        }
        pa_stream_set_state_callback(m_stream, &PulseOutput::streamChanged, this);
        pa_stream_set_write_callback(m_stream, &PulseOutput::write, this);
        pa_stream_set_latency_update_callback(m_stream, &PulseOutput::takeReport, this);
        pa_stream_set_underflow_callback(m_stream, &PulseOutput::ranDry, this);
        pa_stream_set_suspended_callback(m_stream, &PulseOutput::suspendedChanged, this);
        // A buffer that a busy computer keeps filled: a stream that runs dry
        // shifts its time line and costs the cue placed before (50 ms ran dry
        // never in the bench on two busy cores; 10 ms did every few seconds).
        // A cue waits behind it, but its onset is known all the same.
        const std::uint32_t bytesPerMs = Rate / 1000 * FrameBytes;
        pa_buffer_attr attr{};
        attr.maxlength = std::uint32_t(-1);
        attr.tlength = 50 * bytesPerMs;
        attr.prebuf = std::uint32_t(-1);
        attr.minreq = 10 * bytesPerMs;
        attr.fragsize = std::uint32_t(-1);
        const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_NOT_MONOTONIC);
        if (pa_stream_connect_playback(m_stream, nullptr, &attr, flags, nullptr, nullptr) < 0)
            failed(QString::fromUtf8(pa_strerror(pa_context_errno(m_context))));
    }

    static void streamChanged(pa_stream *stream, void *self)
    {
        auto &output = *static_cast<PulseOutput *>(self);
        switch (pa_stream_get_state(stream)) {
        case PA_STREAM_READY:
            if (output.m_deadline)
                output.m_api->time_free(output.m_deadline);
            output.m_deadline = nullptr;
            output.m_firstAttemptDone = true;
            output.m_reason.clear();
            output.m_streamReady = true;
            output.m_cues.started(output.reportKind());
            qCInfo(soundLog) << "playing through" << output.m_serverName
                             << (output.m_pipeWire ? "(reports run up to a cycle ahead)" : "");
            output.restartTimer(output.m_reportTimer, output.nextReportUs(), &PulseOutput::askForReport);
            break;
        case PA_STREAM_FAILED:
        case PA_STREAM_TERMINATED:
            output.failed(QString::fromUtf8(pa_strerror(pa_context_errno(output.m_context))));
            break;
        default:
            break;
        }
    }

    StreamClock::Reports reportKind() const
    {
        return m_pipeWire ? StreamClock::Reports::RunAhead : StreamClock::Reports::Exact;
    }

    // The server, the connection or the stream is gone: say why, let go of
    // everything, and try again in a second.
    void failed(const QString &reason)
    {
        qCInfo(soundLog) << "sound server lost or not reached:" << reason;
        m_reason = reason;
        teardown();
        restartTimer(m_retryTimer, 1'000'000, &PulseOutput::retry);
        if (!m_firstAttemptDone) {
            m_firstAttemptDone = true;
            if (m_unreachable)
                m_unreachable();
        }
    }

    void teardown()
    {
        m_streamReady = false;
        m_cues.stopped();
        m_mixer = CueMixer();
        m_framesWritten = 0;
        if (m_reportTimer) {
            m_api->time_free(m_reportTimer);
            m_reportTimer = nullptr;
        }
        if (m_deadline) {
            m_api->time_free(m_deadline);
            m_deadline = nullptr;
        }
        if (m_stream) {
            pa_stream_set_state_callback(m_stream, nullptr, nullptr);
            pa_stream_set_write_callback(m_stream, nullptr, nullptr);
            pa_stream_set_latency_update_callback(m_stream, nullptr, nullptr);
            pa_stream_set_underflow_callback(m_stream, nullptr, nullptr);
            pa_stream_set_suspended_callback(m_stream, nullptr, nullptr);
            pa_stream_disconnect(m_stream);
            pa_stream_unref(m_stream);
            m_stream = nullptr;
        }
        if (m_context) {
            pa_context_set_state_callback(m_context, nullptr, nullptr);
            pa_context_disconnect(m_context);
            pa_context_unref(m_context);
            m_context = nullptr;
        }
    }

    // On the monotonic clock through the context where there is one; the
    // retry after a lost server, which has none, counts on the wall clock.
    void restartTimer(pa_time_event *&timer, pa_usec_t afterUs, pa_time_event_cb_t callback)
    {
        if (m_context) {
            if (timer)
                pa_context_rttime_restart(m_context, timer, pa_rtclock_now() + afterUs);
            else
                timer = pa_context_rttime_new(m_context, pa_rtclock_now() + afterUs, callback, this);
            return;
        }
        timeval when{};
        pa_timeval_add(pa_gettimeofday(&when), afterUs);
        if (timer)
            m_api->time_restart(timer, &when);
        else
            timer = m_api->time_new(m_api, &when, callback, this);
    }

    static void retry(pa_mainloop_api *, pa_time_event *timer, const timeval *, void *self)
    {
        auto &output = *static_cast<PulseOutput *>(self);
        output.m_api->time_free(timer);
        output.m_retryTimer = nullptr;
        output.connectContext();
    }

    static void deadlinePassed(pa_mainloop_api *, pa_time_event *timer, const timeval *, void *self)
    {
        auto &output = *static_cast<PulseOutput *>(self);
        output.m_api->time_free(timer);
        output.m_deadline = nullptr;
        output.failed(NoAnswer());
    }

    static void write(pa_stream *stream, size_t bytes, void *self)
    {
        auto &output = *static_cast<PulseOutput *>(self);
        void *data = nullptr;
        if (pa_stream_begin_write(stream, &data, &bytes) < 0 || !data)
            return;
        const std::size_t frames = bytes / FrameBytes;
        output.m_mixer.mix(static_cast<float *>(data), output.m_framesWritten, frames, Channels);
        pa_stream_write(stream, data, frames * FrameBytes, nullptr, 0, PA_SEEK_RELATIVE);
        output.m_framesWritten += std::int64_t(frames);
    }

    // The server's new report of the stream. Its moment is the server's, on
    // the wall clock of this same computer; taken over to the monotonic
    // clock as of now. The frame heard then is the frame taken less what the
    // device still holds (sink_usec, as the server reports it).
    static void takeReport(pa_stream *stream, void *self)
    {
        const pa_timing_info *timing = pa_stream_get_timing_info(stream);
        if (!timing || !timing->synchronized_clocks || !timing->playing || timing->read_index_corrupt)
            return;
        const std::int64_t wallNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count();
        const std::int64_t reportedNs = std::int64_t(timing->timestamp.tv_sec) * 1'000'000'000
            + std::int64_t(timing->timestamp.tv_usec) * 1000;
        const std::int64_t ageNs = wallNs - reportedNs;
        if (ageNs < 0 || ageNs > StreamClock::MaxReportAgeNs)
            return;
        const std::int64_t heard
            = HeardFrame(timing->read_index, std::int64_t(timing->sink_usec), FrameBytes, Rate);
        static_cast<PulseOutput *>(self)->m_cues.report(MonotonicNs() - ageNs, heard);
    }

    // The stream ran dry: what was written after goes out later than its
    // frame count says.
    static void ranDry(pa_stream *, void *self)
    {
        qCInfo(soundLog) << "the cue stream ran dry";
        static_cast<PulseOutput *>(self)->m_cues.interrupted();
    }

    static void suspendedChanged(pa_stream *stream, void *self)
    {
        auto &output = *static_cast<PulseOutput *>(self);
        qCInfo(soundLog) << "the sound device was"
                         << (pa_stream_is_suspended(stream) > 0 ? "suspended" : "resumed");
        if (pa_stream_is_suspended(stream) > 0)
            output.m_cues.stopped();
        else
            output.m_cues.started(output.reportKind());
    }

    static void askForReport(pa_mainloop_api *, pa_time_event *timer, const timeval *, void *self)
    {
        auto &output = *static_cast<PulseOutput *>(self);
        if (pa_operation *asked = pa_stream_update_timing_info(output.m_stream, nullptr, nullptr))
            pa_operation_unref(asked);
        output.restartTimer(timer, output.nextReportUs(), &PulseOutput::askForReport);
    }

    pa_usec_t nextReportUs() { return std::uniform_int_distribution<pa_usec_t>(10'000, 20'000)(m_random); }

    std::function<void()> m_unreachable;
    pa_threaded_mainloop *m_loop = nullptr;
    pa_mainloop_api *m_api = nullptr;
    pa_context *m_context = nullptr;
    pa_stream *m_stream = nullptr;
    pa_time_event *m_reportTimer = nullptr;
    pa_time_event *m_retryTimer = nullptr;
    pa_time_event *m_deadline = nullptr;
    bool m_firstAttemptDone = false;
    bool m_streamReady = false;
    bool m_pipeWire = false;
    QString m_serverName;
    QString m_reason;
    CueMixer m_mixer;
    CueStream m_cues{Rate};
    std::minstd_rand m_random{std::random_device{}()};
    std::int64_t m_framesWritten = 0;
};

// SDL's own output (ALSA where no sound server runs): a cue starts with the
// next block SDL asks for; when that block is heard, SDL does not tell, so
// the onset is the clock read after the cue was handed over. SDL is opened
// on a thread of its own: its PipeWire output can wait for ever where there
// is no sink, and then the sound is unavailable after a time limit.
class SdlOutput final : public SoundOutput::Output
{
public:
    static constexpr auto OpenLimit = std::chrono::seconds(3);

    ~SdlOutput() override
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
        if (m_state->device != 0) {
            SDL_CloseAudioDevice(m_state->device);
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

    // May be called from any thread, once.
    void startOpening()
    {
        std::lock_guard lock(m_state->mutex);
        if (m_state->phase != Phase::NotTried)
            return;
        m_state->phase = Phase::Opening;
        m_state->since = std::chrono::steady_clock::now();
        m_thread = std::thread(&SdlOutput::openDevice, m_state);
    }

    CueStart play(const std::vector<float> *samples) override
    {
        CueStart cue;
        std::unique_lock lock(m_state->mutex);
        if (m_state->phase != Phase::Open)
            return cue;
        const SDL_AudioDeviceID device = m_state->device;
        lock.unlock();
        SDL_LockAudioDevice(device);
        m_state->mixer.schedule(samples, m_state->framesMixed);
        SDL_UnlockAudioDevice(device);
        cue.played = true;
        return cue;
    }

    bool heard(const CueStart &cue) override
    {
        return cue.played && SDL_GetAudioDeviceStatus(deviceIfOpen()) == SDL_AUDIO_PLAYING;
    }

    SoundStatus status() override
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
            want.callback = &SdlOutput::mix;
            want.userdata = state.get();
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
        SDL_PauseAudioDevice(device, 0);
    }

    // Runs on SDL's audio thread; the device lock keeps play calls out.
    static void mix(void *data, Uint8 *stream, int len)
    {
        auto &state = *static_cast<State *>(data);
        const std::size_t frames = std::size_t(len) / FrameBytes;
        state.mixer.mix(reinterpret_cast<float *>(stream), state.framesMixed, frames, Channels);
        state.framesMixed += std::int64_t(frames);
    }

    std::shared_ptr<State> m_state = std::make_shared<State>();
    std::thread m_thread;
};

} // namespace

SoundOutput::SoundOutput()
    : m_cues(std::make_unique<Cues>())
{
}

SoundOutput::~SoundOutput()
{
    // The pulse thread may still start SDL's opening: it stops first.
    m_pulse.reset();
    m_sdl.reset();
}

void SoundOutput::open()
{
    if (m_opened)
        return;
    m_opened = true;
    for (const char *name : CueNames) {
        QFile file(QStringLiteral(":/sounds/%1.wav").arg(QLatin1String(name)));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        if (const auto info = ParseWave(bytes))
            m_cues->samples[QLatin1String(name)] = WaveToMono(bytes, *info, Rate);
    }
    auto sdl = std::make_unique<SdlOutput>();
    SdlOutput *fallback = sdl.get();
    m_sdl = std::move(sdl);
    auto pulse = std::make_unique<PulseOutput>([fallback] { fallback->startOpening(); });
    pulse->start();
    m_pulse = std::move(pulse);
}

SoundOutput::Output *SoundOutput::playing()
{
    if (m_pulse && m_pulse->status().state == SoundStatus::State::Ready)
        return m_pulse.get();
    if (m_sdl && m_sdl->status().state == SoundStatus::State::Ready)
        return m_sdl.get();
    return nullptr;
}

CueStart SoundOutput::PlayResSound(const QString &name)
{
    const QString key = name.toUpper();
    if (std::find(CueNames.begin(), CueNames.end(), key.toLatin1()) == CueNames.end())
        throw AppError(QStringLiteral("サウンド %1 が見つかりません").arg(name));
    const auto found = m_cues->samples.find(key);
    Output *output = playing();
    if (!output || found == m_cues->samples.end())
        return {};
    return output->play(&found->second);
}

bool SoundOutput::cueHeard(const CueStart &cue)
{
    if (!cue.played)
        return false;
    // Only the server's stream knows onsets; a cue without one came from SDL.
    if (cue.onsetNs)
        return m_pulse && m_pulse->heard(cue);
    return m_sdl && m_sdl->heard(cue);
}

SoundStatus SoundOutput::status()
{
    if (!m_opened)
        return {};
    const SoundStatus pulse = m_pulse->status();
    if (pulse.state == SoundStatus::State::Ready)
        return pulse;
    const SoundStatus sdl = m_sdl->status();
    if (sdl.state == SoundStatus::State::Ready)
        return sdl;
    if (pulse.state == SoundStatus::State::Starting || sdl.state == SoundStatus::State::Starting) {
        SoundStatus starting = pulse;
        starting.state = SoundStatus::State::Starting;
        return starting;
    }
    SoundStatus none = pulse;
    if (!sdl.reason.isEmpty())
        none.reason += QStringLiteral(" / ") + sdl.output + QStringLiteral(": ") + sdl.reason;
    return none;
}
