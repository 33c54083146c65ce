#include "SoundOutput.h"

#include "rules/AppError.h"
#include "rules/CueMixer.h"
#include "rules/ResponseClock.h"
#include "rules/StreamClock.h"
#include "rules/WaveFile.h"

#include <QFile>

#include <SDL.h>
#include <pulse/pulseaudio.h>
#include <pulse/rtclock.h>

#include <array>
#include <chrono>
#include <cstring>
#include <map>
#include <random>
#include <vector>

namespace {

constexpr int Rate = 48000;
constexpr int Channels = 2;
constexpr std::int64_t FrameBytes = Channels * sizeof(float);
const std::array<const char *, 4> CueNames = {"BIRD", "KASYA", "TIGER", "KARASU"};

} // namespace

struct SoundOutput::Cues {
    std::map<QString, std::vector<float>> samples; // by upper-case name, mono at Rate
};

// An audio stream that mixes the scheduled cues.
class SoundOutput::Output
{
public:
    virtual ~Output() = default;
    virtual QString name() const = 0;
    // Schedules the samples as early as the stream allows; returns when the
    // first one will be heard, where the stream's clock tells it.
    virtual std::optional<std::int64_t> play(const std::vector<float> *samples) = 0;
};

namespace {

// PulseAudio's client library, with PulseAudio or PipeWire's PulseAudio
// service: the server's reports of the stream's timing say which frame is
// being heard at a moment, so a cue placed at a later frame has a known
// onset. From PipeWire, whose reports run ahead by up to a graph cycle, the
// program asks for a report every 10 to 20 ms, at moments spread at random
// over the cycle, and takes the stream's time line from them (StreamClock).
class PulseOutput final : public SoundOutput::Output
{
public:
    ~PulseOutput() override
    {
        if (!m_loop)
            return;
        pa_threaded_mainloop_stop(m_loop);
        if (m_reportTimer)
            pa_threaded_mainloop_get_api(m_loop)->time_free(m_reportTimer);
        if (m_stream) {
            pa_stream_disconnect(m_stream);
            pa_stream_unref(m_stream);
        }
        if (m_context) {
            pa_context_disconnect(m_context);
            pa_context_unref(m_context);
        }
        pa_threaded_mainloop_free(m_loop);
    }

    bool open()
    {
        m_loop = pa_threaded_mainloop_new();
        if (!m_loop)
            return false;
        m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "miltoa");
        if (!m_context)
            return false;
        pa_context_set_state_callback(m_context, &PulseOutput::signalState, m_loop);
        if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            return false;
        pa_threaded_mainloop_lock(m_loop);
        const bool ready = pa_threaded_mainloop_start(m_loop) == 0 && waitForContext() && connectStream();
        if (ready && serverCountsWholeCycles())
            m_reportTimer
                = pa_context_rttime_new(m_context, pa_rtclock_now() + nextReportUs(), &askForReport, this);
        pa_threaded_mainloop_unlock(m_loop);
        return ready;
    }

    QString name() const override { return QStringLiteral("pulse"); }

    std::optional<std::int64_t> play(const std::vector<float> *samples) override
    {
        pa_threaded_mainloop_lock(m_loop);
        // The first frame not yet written: the earliest the cue can start.
        const std::int64_t start = m_framesWritten;
        m_mixer.schedule(samples, start);
        std::optional<std::int64_t> onset = m_reportTimer ? m_streamClock.frameTimeNs(start) : std::nullopt;
        const pa_timing_info *timing = pa_stream_get_timing_info(m_stream);
        pa_usec_t heard = 0;
        if (!onset && timing && pa_stream_get_time(m_stream, &heard) == 0)
            onset = FrameOnsetNs(start, std::int64_t(heard) * Rate / 1'000'000, MonotonicNs(), Rate);
        // A frame is heard when it comes out of the device, its own buffer
        // included; the onset is when the server hands the cue's first frame
        // on, as no program can know more of a device.
        if (onset && timing)
            *onset -= std::int64_t(timing->sink_usec) * 1000;
        pa_threaded_mainloop_unlock(m_loop);
        return onset;
    }

private:
    static void signalState(pa_context *, void *loop)
    {
        pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop *>(loop), 0);
    }
    static void signalStreamState(pa_stream *, void *loop)
    {
        pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop *>(loop), 0);
    }

    // Waits, with the main loop's lock held, until the state is ready (true)
    // or can no longer become so (false).
    template <typename State, typename Read> bool waitUntilReady(Read read, State ready, bool (*good)(State))
    {
        for (;;) {
            const State now = read();
            if (now == ready)
                return true;
            if (!good(now))
                return false;
            pa_threaded_mainloop_wait(m_loop);
        }
    }

    // PipeWire's PulseAudio service counts a graph cycle's frames as played
    // when the cycle takes them, and its reports run ahead (see StreamClock);
    // PulseAudio's own reports, its sink latency taken off, do not, and its
    // smoothed stream time is right as it is.
    bool serverCountsWholeCycles()
    {
        struct Asked {
            pa_threaded_mainloop *loop;
            bool answered = false;
            bool pipeWire = false;
        } asked{m_loop};
        const auto answer = [](pa_context *, const pa_server_info *info, void *data) {
            auto &asked = *static_cast<Asked *>(data);
            asked.pipeWire = info && info->server_name && std::strstr(info->server_name, "PipeWire");
            asked.answered = true;
            pa_threaded_mainloop_signal(asked.loop, 0);
        };
        pa_operation *operation = pa_context_get_server_info(m_context, answer, &asked);
        if (!operation)
            return false;
        while (!asked.answered && pa_operation_get_state(operation) == PA_OPERATION_RUNNING)
            pa_threaded_mainloop_wait(m_loop);
        pa_operation_unref(operation);
        return asked.pipeWire;
    }

    bool waitForContext()
    {
        return waitUntilReady<pa_context_state_t>(
            [this] { return pa_context_get_state(m_context); }, PA_CONTEXT_READY,
            [](pa_context_state_t s) { return bool(PA_CONTEXT_IS_GOOD(s)); });
    }

    bool connectStream()
    {
        const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, Rate, Channels};
        m_stream = pa_stream_new(m_context, "cues", &format, nullptr);
        if (!m_stream)
            return false;
        pa_stream_set_state_callback(m_stream, &PulseOutput::signalStreamState, m_loop);
        pa_stream_set_write_callback(m_stream, &PulseOutput::write, this);
        pa_stream_set_latency_update_callback(m_stream, &PulseOutput::takeReport, this);
        // A short buffer: a cue waits behind no more than these 10 ms.
        const std::uint32_t bytesPerMs = Rate / 1000 * Channels * sizeof(float);
        pa_buffer_attr attr{};
        attr.maxlength = std::uint32_t(-1);
        attr.tlength = 10 * bytesPerMs;
        attr.prebuf = std::uint32_t(-1);
        attr.minreq = 2 * bytesPerMs;
        attr.fragsize = std::uint32_t(-1);
        const auto flags = pa_stream_flags_t(PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE
                                             | PA_STREAM_ADJUST_LATENCY | PA_STREAM_NOT_MONOTONIC);
        if (pa_stream_connect_playback(m_stream, nullptr, &attr, flags, nullptr, nullptr) < 0)
            return false;
        return waitUntilReady<pa_stream_state_t>(
            [this] { return pa_stream_get_state(m_stream); }, PA_STREAM_READY,
            [](pa_stream_state_t s) { return bool(PA_STREAM_IS_GOOD(s)); });
    }

    // On the main loop's thread, with its lock held.
    static void write(pa_stream *stream, size_t bytes, void *self)
    {
        auto &output = *static_cast<PulseOutput *>(self);
        void *data = nullptr;
        if (pa_stream_begin_write(stream, &data, &bytes) < 0 || !data)
            return;
        const std::size_t frames = bytes / (Channels * sizeof(float));
        output.m_mixer.mix(static_cast<float *>(data), output.m_framesWritten, frames, Channels);
        pa_stream_write(stream, data, frames * Channels * sizeof(float), nullptr, 0, PA_SEEK_RELATIVE);
        output.m_framesWritten += std::int64_t(frames);
    }

    // On the main loop's thread, with its lock held: the server's new report
    // of the stream. Its moment is the server's, on the wall clock of this
    // same computer; taken over to the monotonic clock as of now.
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
        if (ageNs < 0 || ageNs > 1'000'000'000)
            return;
        const std::int64_t heard
            = timing->read_index / FrameBytes - std::int64_t(timing->sink_usec) * Rate / 1'000'000;
        static_cast<PulseOutput *>(self)->m_streamClock.report(MonotonicNs() - ageNs, heard);
    }

    static void askForReport(pa_mainloop_api *, pa_time_event *timer, const struct timeval *, void *self)
    {
        auto &output = *static_cast<PulseOutput *>(self);
        if (pa_operation *asked = pa_stream_update_timing_info(output.m_stream, nullptr, nullptr))
            pa_operation_unref(asked);
        pa_context_rttime_restart(output.m_context, timer, pa_rtclock_now() + output.nextReportUs());
    }

    pa_usec_t nextReportUs() { return std::uniform_int_distribution<pa_usec_t>(10'000, 20'000)(m_random); }

    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    pa_stream *m_stream = nullptr;
    pa_time_event *m_reportTimer = nullptr;
    CueMixer m_mixer;
    StreamClock m_streamClock{Rate};
    std::minstd_rand m_random{std::random_device{}()};
    std::int64_t m_framesWritten = 0;
};

// SDL's own output (ALSA where no sound server runs): a cue starts with the
// next block SDL asks for; when that block is heard, SDL does not tell.
class SdlOutput final : public SoundOutput::Output
{
public:
    ~SdlOutput() override
    {
        if (m_device != 0) {
            SDL_CloseAudioDevice(m_device);
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

    bool open()
    {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "pipewire,pulseaudio,alsa");
        SDL_SetHint(SDL_HINT_APP_NAME, "miltoa");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        SDL_AudioSpec want{};
        want.freq = Rate;
        want.format = AUDIO_F32SYS;
        want.channels = Channels;
        want.samples = 256;
        want.callback = &SdlOutput::mix;
        want.userdata = this;
        m_device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (m_device == 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        SDL_PauseAudioDevice(m_device, 0);
        return true;
    }

    QString name() const override { return QStringLiteral("sdl"); }

    std::optional<std::int64_t> play(const std::vector<float> *samples) override
    {
        SDL_LockAudioDevice(m_device);
        m_mixer.schedule(samples, m_framesMixed);
        SDL_UnlockAudioDevice(m_device);
        return std::nullopt;
    }

private:
    // Runs on SDL's audio thread; the device lock keeps play calls out.
    static void mix(void *self, Uint8 *stream, int len)
    {
        auto &output = *static_cast<SdlOutput *>(self);
        const std::size_t frames = std::size_t(len) / (Channels * sizeof(float));
        output.m_mixer.mix(reinterpret_cast<float *>(stream), output.m_framesMixed, frames, Channels);
        output.m_framesMixed += std::int64_t(frames);
    }

    SDL_AudioDeviceID m_device = 0;
    CueMixer m_mixer;
    std::int64_t m_framesMixed = 0;
};

} // namespace

SoundOutput::SoundOutput()
    : m_cues(std::make_unique<Cues>())
{
}

SoundOutput::~SoundOutput() = default;

void SoundOutput::open()
{
    if (m_opened)
        return;
    m_opened = true;
    if (auto pulse = std::make_unique<PulseOutput>(); pulse->open())
        m_output = std::move(pulse);
    else if (auto sdl = std::make_unique<SdlOutput>(); sdl->open())
        m_output = std::move(sdl);
    if (!m_output)
        return;
    for (const char *name : CueNames) {
        QFile file(QStringLiteral(":/sounds/%1.wav").arg(QLatin1String(name)));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        if (const auto info = ParseWave(bytes))
            m_cues->samples[QLatin1String(name)] = WaveToMono(bytes, *info, Rate);
    }
}

QString SoundOutput::outputName() const
{
    return m_output ? m_output->name() : QString();
}

std::optional<std::int64_t> SoundOutput::PlayResSound(const QString &name)
{
    const QString key = name.toUpper();
    if (std::find(CueNames.begin(), CueNames.end(), key.toLatin1()) == CueNames.end())
        throw AppError(QStringLiteral("サウンド %1 が見つかりません").arg(name));
    const auto found = m_cues->samples.find(key);
    if (!m_output || found == m_cues->samples.end())
        return std::nullopt;
    return m_output->play(&found->second);
}
