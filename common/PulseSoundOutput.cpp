/*
 * Plays cues through a PulseAudio server and works out when they are heard, by way of a Connection
 * that owns libpulse's threaded main loop. start() loads the library, makes the loop and connects;
 * callbacks then lead from the ready context over the server's info to a ready stream. From there
 * the write callback mixes the scheduled cues into the stream, while a timer asks for the timing
 * reports that tie frames to the clock. play(), heard() and status() come from other threads and
 * take the loop's lock, which the loop holds while it runs callbacks. A lost context or stream
 * goes through failed(), which lets go of both and tries again.
 */
#include "PulseSoundOutput.h"

#include "common/LogCategories.h"
#include "common/SharedLibrary.h"
#include "rules/CueMixer.h"
#include "rules/CueStream.h"
#include "rules/ResponseClock.h"

#include <pulse/pulseaudio.h>
#include <pulse/rtclock.h>

#include <chrono>
#include <cstring>
#include <random>

namespace {

// libpulse's functions this output calls, taken from the library when the
// output starts: linked, its own libraries (the sound file formats' among
// them) would load before the first window is painted.
struct PulseFunctions {
    // The types come from libpulse's own header, so a call through a pointer is checked like a
    // direct one; decltype evaluates nothing and so needs no linked library.
    decltype(&pa_context_connect) context_connect = nullptr;
    decltype(&pa_context_disconnect) context_disconnect = nullptr;
    decltype(&pa_context_errno) context_errno = nullptr;
    decltype(&pa_context_get_server_info) context_get_server_info = nullptr;
    decltype(&pa_context_get_state) context_get_state = nullptr;
    decltype(&pa_context_new) context_new = nullptr;
    decltype(&pa_context_rttime_new) context_rttime_new = nullptr;
    decltype(&pa_context_rttime_restart) context_rttime_restart = nullptr;
    decltype(&pa_context_set_state_callback) context_set_state_callback = nullptr;
    decltype(&pa_context_unref) context_unref = nullptr;
    decltype(&pa_gettimeofday) gettimeofday = nullptr;
    decltype(&pa_operation_unref) operation_unref = nullptr;
    decltype(&pa_rtclock_now) rtclock_now = nullptr;
    decltype(&pa_stream_begin_write) stream_begin_write = nullptr;
    decltype(&pa_stream_connect_playback) stream_connect_playback = nullptr;
    decltype(&pa_stream_disconnect) stream_disconnect = nullptr;
    decltype(&pa_stream_get_state) stream_get_state = nullptr;
    decltype(&pa_stream_get_timing_info) stream_get_timing_info = nullptr;
    decltype(&pa_stream_is_suspended) stream_is_suspended = nullptr;
    decltype(&pa_stream_new) stream_new = nullptr;
    decltype(&pa_stream_set_latency_update_callback) stream_set_latency_update_callback = nullptr;
    decltype(&pa_stream_set_state_callback) stream_set_state_callback = nullptr;
    decltype(&pa_stream_set_suspended_callback) stream_set_suspended_callback = nullptr;
    decltype(&pa_stream_set_underflow_callback) stream_set_underflow_callback = nullptr;
    decltype(&pa_stream_set_write_callback) stream_set_write_callback = nullptr;
    decltype(&pa_stream_unref) stream_unref = nullptr;
    decltype(&pa_stream_update_timing_info) stream_update_timing_info = nullptr;
    decltype(&pa_stream_write) stream_write = nullptr;
    decltype(&pa_strerror) strerror = nullptr;
    decltype(&pa_threaded_mainloop_free) threaded_mainloop_free = nullptr;
    decltype(&pa_threaded_mainloop_get_api) threaded_mainloop_get_api = nullptr;
    decltype(&pa_threaded_mainloop_lock) threaded_mainloop_lock = nullptr;
    decltype(&pa_threaded_mainloop_new) threaded_mainloop_new = nullptr;
    decltype(&pa_threaded_mainloop_start) threaded_mainloop_start = nullptr;
    decltype(&pa_threaded_mainloop_stop) threaded_mainloop_stop = nullptr;
    decltype(&pa_threaded_mainloop_unlock) threaded_mainloop_unlock = nullptr;
    decltype(&pa_timeval_add) timeval_add = nullptr;

    // Empty when every function was found; else why not.
    QString load(SharedLibrary &library)
    {
        // When the library does not open, no function is looked up and the pointers stay null, so
        // nothing may be called through them.
        if (!library.load())
            return library.error();
        // The names are plain strings that the compiler cannot hold against the pointers: a
        // function added above needs its line here too. No lookup is tested by itself; the
        // library's error after the last one answers for them all.
        library.resolve(context_connect, "pa_context_connect");
        library.resolve(context_disconnect, "pa_context_disconnect");
        library.resolve(context_errno, "pa_context_errno");
        library.resolve(context_get_server_info, "pa_context_get_server_info");
        library.resolve(context_get_state, "pa_context_get_state");
        library.resolve(context_new, "pa_context_new");
        library.resolve(context_rttime_new, "pa_context_rttime_new");
        library.resolve(context_rttime_restart, "pa_context_rttime_restart");
        library.resolve(context_set_state_callback, "pa_context_set_state_callback");
        library.resolve(context_unref, "pa_context_unref");
        library.resolve(gettimeofday, "pa_gettimeofday");
        library.resolve(operation_unref, "pa_operation_unref");
        library.resolve(rtclock_now, "pa_rtclock_now");
        library.resolve(stream_begin_write, "pa_stream_begin_write");
        library.resolve(stream_connect_playback, "pa_stream_connect_playback");
        library.resolve(stream_disconnect, "pa_stream_disconnect");
        library.resolve(stream_get_state, "pa_stream_get_state");
        library.resolve(stream_get_timing_info, "pa_stream_get_timing_info");
        library.resolve(stream_is_suspended, "pa_stream_is_suspended");
        library.resolve(stream_new, "pa_stream_new");
        library.resolve(stream_set_latency_update_callback, "pa_stream_set_latency_update_callback");
        library.resolve(stream_set_state_callback, "pa_stream_set_state_callback");
        library.resolve(stream_set_suspended_callback, "pa_stream_set_suspended_callback");
        library.resolve(stream_set_underflow_callback, "pa_stream_set_underflow_callback");
        library.resolve(stream_set_write_callback, "pa_stream_set_write_callback");
        library.resolve(stream_unref, "pa_stream_unref");
        library.resolve(stream_update_timing_info, "pa_stream_update_timing_info");
        library.resolve(stream_write, "pa_stream_write");
        library.resolve(strerror, "pa_strerror");
        library.resolve(threaded_mainloop_free, "pa_threaded_mainloop_free");
        library.resolve(threaded_mainloop_get_api, "pa_threaded_mainloop_get_api");
        library.resolve(threaded_mainloop_lock, "pa_threaded_mainloop_lock");
        library.resolve(threaded_mainloop_new, "pa_threaded_mainloop_new");
        library.resolve(threaded_mainloop_start, "pa_threaded_mainloop_start");
        library.resolve(threaded_mainloop_stop, "pa_threaded_mainloop_stop");
        library.resolve(threaded_mainloop_unlock, "pa_threaded_mainloop_unlock");
        library.resolve(timeval_add, "pa_timeval_add");
        return library.error();
    }
};

} // namespace

// Holds one loop and, one after the other, the contexts and streams made on it. Once the loop's
// thread runs, its lock guards the fields that callbacks change. A null m_loop means that there is
// no thread, and the public methods then answer without libpulse.
class PulseSoundOutput::Connection
{
public:
    // unreachable is called once, on the output's thread, when no server
    // answered the first attempt.
    Connection(const QString &libraryFile, std::function<void()> unreachable)
        : m_unreachable(std::move(unreachable))
        , m_library(libraryFile)
    {
    }

    ~Connection()
    {
        if (!m_loop)
            return;
        // The thread is stopped before anything is freed, and without the lock held, since
        // stopping waits for the thread to end. After it no callback can run, so teardown() needs
        // no lock.
        m_pa.threaded_mainloop_stop(m_loop);
        teardown();
        // teardown() leaves the retry timer alone, because failed() arms it right afterwards; here
        // it must go while the loop it belongs to still exists.
        for (pa_time_event *timer : {m_retryTimer, m_deadline})
            if (timer)
                m_api->time_free(timer);
        m_pa.threaded_mainloop_free(m_loop);
    }

    void start()
    {
        const QString missing = m_pa.load(m_library);
        if (!missing.isEmpty()) {
            qCWarning(soundLog) << "PulseAudio's client library cannot be used:" << missing;
            cannotRun(missing);
            return;
        }
        m_loop = m_pa.threaded_mainloop_new();
        if (!m_loop) {
            cannotRun(QStringLiteral("pa_threaded_mainloop_new"));
            return;
        }
        m_api = m_pa.threaded_mainloop_get_api(m_loop);
        // Connecting before the thread starts needs no lock, as nothing else can touch the fields
        // yet. If it fails at once, the retry timer is already set and fires when the loop runs.
        connectContext();
        if (m_pa.threaded_mainloop_start(m_loop) < 0) {
            teardown();
            m_pa.threaded_mainloop_free(m_loop);
            // play(), heard(), status() and the destructor take a null loop as the sign that there
            // is nothing to lock or stop.
            m_loop = nullptr;
            cannotRun(QStringLiteral("pa_threaded_mainloop_start"));
        }
    }

    // Gives the cue's bookkeeping and the mixer the same start frame. The lock keeps the write
    // callback from moving m_framesWritten on between reading it and scheduling, which would put
    // the cue into frames already handed over.
    CueStart play(const std::vector<float> *samples)
    {
        if (!m_loop)
            return {};
        m_pa.threaded_mainloop_lock(m_loop);
        // The first frame not yet written: the earliest the cue can start.
        const std::int64_t start = m_framesWritten;
        // While no stream is ready there is no time line to place a cue on, so the caller gets an
        // empty CueStart and the mixer nothing.
        const CueStart cue = m_streamReady ? m_cues.place(start, MonotonicNs()) : CueStart{};
        if (cue.played)
            m_mixer.schedule(samples, start);
        m_pa.threaded_mainloop_unlock(m_loop);
        return cue;
    }

    bool heard(const CueStart &cue)
    {
        if (!m_loop)
            return false;
        // Reports change m_cues on the loop's thread, so even a question needs the lock.
        m_pa.threaded_mainloop_lock(m_loop);
        const bool heard = m_cues.heard(cue, MonotonicNs());
        m_pa.threaded_mainloop_unlock(m_loop);
        return heard;
    }

    SoundStatus status()
    {
        SoundStatus status;
        // Without a loop there is no second thread, and the functions for locking may not have
        // been found.
        if (m_loop)
            m_pa.threaded_mainloop_lock(m_loop);
        status.output = m_serverName.isEmpty() ? QStringLiteral("PulseAudio") : m_serverName;
        // Starting is told only until the first attempt has ended. A later retry still reads as
        // Unavailable, with the reason of the last failure, until a stream is ready.
        if (m_streamReady)
            status.state = SoundStatus::State::Ready;
        else if (!m_firstAttemptDone)
            status.state = SoundStatus::State::Starting;
        else
            status.state = SoundStatus::State::Unavailable;
        status.reason = m_reason;
        if (m_loop)
            m_pa.threaded_mainloop_unlock(m_loop);
        return status;
    }

private:
    // The client library itself cannot run: no server will ever be asked.
    void cannotRun(const QString &what)
    {
        m_reason = what;
        // Makes status() say Unavailable; otherwise it would stay at Starting, as no attempt
        // follows.
        m_firstAttemptDone = true;
        if (m_unreachable)
            m_unreachable();
    }

    // Everything below runs on the output's thread, with its lock held (or
    // before the thread starts, or after it stopped).

    void connectContext()
    {
        // A context that has failed cannot be connected again, so each attempt makes a new one.
        m_context = m_pa.context_new(m_api, "miltoa");
        if (!m_context) {
            failed(QStringLiteral("pa_context_new"));
            return;
        }
        // Set before connecting, because the connection can already fail inside the call below.
        m_pa.context_set_state_callback(m_context, &Connection::contextChanged, this);
        // The null server name means the default server, and the flag keeps libpulse from
        // launching one itself. If the state callback has run failed() during this call,
        // teardown() has set m_context to null; the test below then keeps the failure from being
        // handled twice.
        if (m_pa.context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            // The state callback has usually said so already, with the reason.
            if (m_context)
                failed(QString::fromUtf8(m_pa.strerror(m_pa.context_errno(m_context))));
            return;
        }
        // A server that takes the connection but never answers (stopped, or
        // hung) counts as gone.
        restartTimer(m_deadline, 5'000'000, &Connection::deadlinePassed);
    }

    static void contextChanged(pa_context *context, void *self)
    {
        auto &output = *static_cast<Connection *>(self);
        switch (output.m_pa.context_get_state(context)) {
        case PA_CONTEXT_READY:
            // The stream waits for the server's info, because the kind of reports must be known
            // when its clock starts. Unreferencing the operation only gives up this side's hold on
            // it; the answer still comes.
            if (pa_operation *asked
                = output.m_pa.context_get_server_info(context, &Connection::serverKnown, self))
                output.m_pa.operation_unref(asked);
            break;
        case PA_CONTEXT_FAILED:
        // A disconnect of the output's own does not arrive here, since teardown() takes the
        // callback away first.
        case PA_CONTEXT_TERMINATED:
            output.failed(QString::fromUtf8(output.m_pa.strerror(output.m_pa.context_errno(context))));
            break;
        // The steps on the way to ready need nothing done; a connection stuck in one of them is
        // ended by the deadline.
        default:
            break;
        }
    }

    // PipeWire's PulseAudio service counts a graph cycle's frames as played
    // when the cycle takes them, and its reports run ahead (see StreamClock);
    // PulseAudio's own reports do not.
    static void serverKnown(pa_context *, const pa_server_info *info, void *self)
    {
        auto &output = *static_cast<Connection *>(self);
        if (!output.m_context)
            return;
        // The name is searched rather than compared, because PipeWire's service gives its own name
        // only as part of a longer one. Without any info the server is taken for one with exact
        // reports, and the stream is made all the same.
        output.m_pipeWire = info && info->server_name && std::strstr(info->server_name, "PipeWire");
        // The name outlives a lost connection, as teardown() does not clear it, so status() can
        // still say which server was last in use.
        if (info && info->server_name)
            output.m_serverName = QString::fromUtf8(info->server_name)
                + (info->server_version ? QStringLiteral(" ") + QString::fromUtf8(info->server_version)
                                        : QString());
        output.connectStream();
    }

    void connectStream()
    {
        // Native-endian floats, the channels of a frame side by side: the mixer writes straight
        // into the stream's buffer, so this format and FrameBytes must agree.
        const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, Rate, Channels};
        m_stream = m_pa.stream_new(m_context, "cues", &format, nullptr);
        if (!m_stream) {
            failed(QString::fromUtf8(m_pa.strerror(m_pa.context_errno(m_context))));
            return;
        }
        // All callbacks are in place before the stream connects, so no change of state or request
        // for data is missed.
        m_pa.stream_set_state_callback(m_stream, &Connection::streamChanged, this);
        m_pa.stream_set_write_callback(m_stream, &Connection::write, this);
        m_pa.stream_set_latency_update_callback(m_stream, &Connection::takeReport, this);
        m_pa.stream_set_underflow_callback(m_stream, &Connection::ranDry, this);
        m_pa.stream_set_suspended_callback(m_stream, &Connection::suspendedChanged, this);
        // A buffer that a busy computer keeps filled: a stream that runs dry
        // shifts its time line and costs the cue placed before (50 ms ran dry
        // never in the bench on two busy cores; 10 ms did every few seconds).
        // A cue waits behind it, but its onset is known all the same.
        const std::uint32_t bytesPerMs = Rate / 1000 * FrameBytes;
        // Sizes are in bytes, and -1 leaves a value to the server. At a rate of 48000 with 8-byte
        // frames, for example, a millisecond is 48 * 8 = 384 bytes, so tlength is 19200 and minreq
        // 3840. The division is between whole numbers: a rate of 44100 would count as 44 frames a
        // millisecond.
        pa_buffer_attr attr{};
        attr.maxlength = std::uint32_t(-1);
        attr.tlength = 50 * bytesPerMs;
        // With the server's own prebuf, a stream that ran dry stays silent until enough is
        // buffered again, which is one way its time line shifts.
        attr.prebuf = std::uint32_t(-1);
        attr.minreq = 10 * bytesPerMs;
        attr.fragsize = std::uint32_t(-1);
        // PA_STREAM_ADJUST_LATENCY makes tlength the aim for the whole way to the device, not for
        // the stream's buffer alone.
        const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_NOT_MONOTONIC);
        if (m_pa.stream_connect_playback(m_stream, nullptr, &attr, flags, nullptr, nullptr) < 0)
            failed(QString::fromUtf8(m_pa.strerror(m_pa.context_errno(m_context))));
    }

    static void streamChanged(pa_stream *stream, void *self)
    {
        auto &output = *static_cast<Connection *>(self);
        switch (output.m_pa.stream_get_state(stream)) {
        case PA_STREAM_READY:
            // The deadline runs from connecting the context up to this point; left in place, it
            // would tear down a stream that works.
            if (output.m_deadline)
                output.m_api->time_free(output.m_deadline);
            output.m_deadline = nullptr;
            output.m_firstAttemptDone = true;
            output.m_reason.clear();
            output.m_streamReady = true;
            // Each new stream starts its clock anew, as its frames count from 0 again.
            output.m_cues.started(output.reportKind());
            qCInfo(soundLog) << "playing through" << output.m_serverName
                             << (output.m_pipeWire ? "(reports run up to a cycle ahead)" : "");
            // Only the first request is set here; askForReport() arms the timer again each time.
            output.restartTimer(output.m_reportTimer, output.nextReportUs(), &Connection::askForReport);
            break;
        case PA_STREAM_FAILED:
        case PA_STREAM_TERMINATED:
            // A stream keeps no error of its own, so the reason is read from its context. That is
            // still there, because teardown() silences the stream before it lets the context go.
            output.failed(
                QString::fromUtf8(output.m_pa.strerror(output.m_pa.context_errno(output.m_context))));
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
        // teardown() does not touch the reason, so status() can give it until the next stream is
        // ready.
        m_reason = reason;
        // This must come before the timer: it sets m_context to null, so restartTimer() makes the
        // retry on the loop itself and not through a context that is going away.
        teardown();
        restartTimer(m_retryTimer, 1'000'000, &Connection::retry);
        // Only the end of the first attempt is told to the caller. A later loss, or a retry that
        // fails, shows in status() alone.
        if (!m_firstAttemptDone) {
            m_firstAttemptDone = true;
            // On the loop's thread this runs with the lock held, and libpulse forbids taking the
            // lock there. The function must therefore not call play(), heard() or status() itself,
            // nor wait for a thread that does.
            if (m_unreachable)
                m_unreachable();
        }
    }

    // Returns to the state before connectContext(), keeping the loop, the retry timer, the
    // server's name and the reason. Each part is tested first, so it can be called at any stage of
    // a connection.
    void teardown()
    {
        m_streamReady = false;
        m_cues.stopped();
        // Scheduled cues name frames of the old stream, so mixer and count are reset together. At
        // 48000 frames a second, a cue left at frame 480000 would otherwise sound 10 seconds into
        // the next stream.
        m_mixer = CueMixer();
        m_framesWritten = 0;
        // The null tells restartTimer() to make a new event for the next stream instead of moving
        // a freed one.
        if (m_reportTimer) {
            m_api->time_free(m_reportTimer);
            m_reportTimer = nullptr;
        }
        // A deadline left over from this attempt would cut the next one short.
        if (m_deadline) {
            m_api->time_free(m_deadline);
            m_deadline = nullptr;
        }
        if (m_stream) {
            // The callbacks go before the disconnect; its change of state would otherwise come
            // back through streamChanged() as a failure and start this again.
            m_pa.stream_set_state_callback(m_stream, nullptr, nullptr);
            m_pa.stream_set_write_callback(m_stream, nullptr, nullptr);
            m_pa.stream_set_latency_update_callback(m_stream, nullptr, nullptr);
            m_pa.stream_set_underflow_callback(m_stream, nullptr, nullptr);
            m_pa.stream_set_suspended_callback(m_stream, nullptr, nullptr);
            m_pa.stream_disconnect(m_stream);
            m_pa.stream_unref(m_stream);
            m_stream = nullptr;
        }
        // The context goes after the stream that was made on it. Its null pointer is also what
        // connectContext() and restartTimer() test.
        if (m_context) {
            m_pa.context_set_state_callback(m_context, nullptr, nullptr);
            m_pa.context_disconnect(m_context);
            m_pa.context_unref(m_context);
            m_context = nullptr;
        }
    }

    // On the monotonic clock through the context where there is one; the
    // retry after a lost server, which has none, counts on the wall clock.
    void restartTimer(pa_time_event *&timer, pa_usec_t afterUs, pa_time_event_cb_t callback)
    {
        if (m_context) {
            // An event that exists is only moved and keeps the callback it was made with, so a
            // timer must be passed the same callback each time. The pointer comes by reference so
            // that a new event lands in the caller's field.
            if (timer)
                m_pa.context_rttime_restart(m_context, timer, m_pa.rtclock_now() + afterUs);
            else
                timer = m_pa.context_rttime_new(m_context, m_pa.rtclock_now() + afterUs, callback, this);
            return;
        }
        timeval when{};
        // pa_gettimeofday fills the time and returns it, and pa_timeval_add moves that same value
        // on, so the result is in when.
        m_pa.timeval_add(m_pa.gettimeofday(&when), afterUs);
        if (timer)
            m_api->time_restart(timer, &when);
        else
            timer = m_api->time_new(m_api, &when, callback, this);
    }

    static void retry(pa_mainloop_api *, pa_time_event *timer, const timeval *, void *self)
    {
        auto &output = *static_cast<Connection *>(self);
        // Freed and forgotten before connecting: if that fails at once, failed() arms the retry
        // again and must find no old event to move.
        output.m_api->time_free(timer);
        output.m_retryTimer = nullptr;
        output.connectContext();
    }

    // Comes 5 seconds (5'000'000 microseconds) after the connection was begun, if no stream has
    // become ready and nothing has failed by then.
    static void deadlinePassed(pa_mainloop_api *, pa_time_event *timer, const timeval *, void *self)
    {
        auto &output = *static_cast<Connection *>(self);
        output.m_api->time_free(timer);
        // failed() runs teardown(), which would free the same event a second time if the field
        // still held it.
        output.m_deadline = nullptr;
        output.failed(NoAnswer());
    }

    static void write(pa_stream *stream, size_t bytes, void *self)
    {
        auto &output = *static_cast<Connection *>(self);
        void *data = nullptr;
        // libpulse lends its own buffer and may lower bytes to what fits there, so the frames are
        // counted only after this call.
        if (output.m_pa.stream_begin_write(stream, &data, &bytes) < 0 || !data)
            return;
        // Rounds down to whole frames: with 8-byte frames, 3845 bytes give 480 frames, and 3840
        // bytes are written.
        const std::size_t frames = bytes / FrameBytes;
        output.m_mixer.mix(static_cast<float *>(data), output.m_framesWritten, frames, Channels);
        // An offset of 0 with PA_SEEK_RELATIVE appends right behind the last write, which keeps
        // frame numbers and stream positions in step. No function to free the data is passed, as
        // the buffer is libpulse's own.
        output.m_pa.stream_write(stream, data, frames * FrameBytes, nullptr, 0, PA_SEEK_RELATIVE);
        // Moved on only after mixing, which needs the number of the block's first frame. The new
        // value is the earliest start that play() can give a cue.
        output.m_framesWritten += std::int64_t(frames);
    }

    // The server's new report of the stream. Its moment is the server's, on
    // the wall clock of this same computer; taken over to the monotonic
    // clock as of now. The frame heard then is the frame taken less what the
    // device still holds (sink_usec, as the server reports it).
    static void takeReport(pa_stream *stream, void *self)
    {
        auto &output = *static_cast<Connection *>(self);
        const pa_timing_info *timing = output.m_pa.stream_get_timing_info(stream);
        // A report is of use only if its time stamp can be held against this computer's clock, the
        // stream is really playing, and the read position is not marked as wrong.
        if (!timing || !timing->synchronized_clocks || !timing->playing || timing->read_index_corrupt)
            return;
        const std::int64_t wallNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count();
        // Widened before multiplying, since seconds in nanoseconds do not fit 32 bits. For
        // example, 12 s and 345678 microseconds give 12'345'678'000 ns.
        const std::int64_t reportedNs = std::int64_t(timing->timestamp.tv_sec) * 1'000'000'000
            + std::int64_t(timing->timestamp.tv_usec) * 1000;
        const std::int64_t ageNs = wallNs - reportedNs;
        // A negative age means that the two wall clock readings do not fit together, as after the
        // clock was set back; a report that is too old is left out as well.
        if (ageNs < 0 || ageNs > StreamClock::MaxReportAgeNs)
            return;
        // read_index counts bytes and sink_usec microseconds, so the frame size and the rate go
        // along. With 8-byte frames at 48000 a second, a read index of 384000 is frame 48000, and
        // 20 ms in the device are 960 frames, which puts the frame heard at 47040.
        const std::int64_t heard
            = HeardFrame(timing->read_index, std::int64_t(timing->sink_usec), FrameBytes, Rate);
        // Only the difference of two wall clock readings is used, so the offset between the clocks
        // drops out: a report 3 ms old, taken at 50'000 ms on the monotonic clock, is dated 49'997
        // ms.
        output.m_cues.report(MonotonicNs() - ageNs, heard);
    }

    // The stream ran dry: what was written after goes out later than its
    // frame count says.
    static void ranDry(pa_stream *, void *self)
    {
        qCInfo(soundLog) << "the cue stream ran dry";
        // The stream and its count of frames go on; it is the tie between frames and time that no
        // longer holds.
        static_cast<Connection *>(self)->m_cues.interrupted();
    }

    static void suspendedChanged(pa_stream *stream, void *self)
    {
        auto &output = *static_cast<Connection *>(self);
        qCInfo(soundLog) << "the sound device was"
                         << (output.m_pa.stream_is_suspended(stream) > 0 ? "suspended" : "resumed");
        // libpulse answers 1, 0 or a negative error, and an error is treated here as resumed. The
        // stream and m_framesWritten live on through a suspension, so only the clock is stopped
        // and later started afresh.
        if (output.m_pa.stream_is_suspended(stream) > 0)
            output.m_cues.stopped();
        else
            output.m_cues.started(output.reportKind());
    }

    static void askForReport(pa_mainloop_api *, pa_time_event *timer, const timeval *, void *self)
    {
        auto &output = *static_cast<Connection *>(self);
        // No callback is passed, because the answer reaches takeReport() as the stream's latency
        // update. m_stream is there whenever this runs, as teardown() frees the timer along with
        // it. If the request cannot be made, the next round asks again.
        if (pa_operation *asked = output.m_pa.stream_update_timing_info(output.m_stream, nullptr, nullptr))
            output.m_pa.operation_unref(asked);
        // A time event fires once, so it has to be set again for each request.
        output.restartTimer(timer, output.nextReportUs(), &Connection::askForReport);
    }

    // Drawn anew for each request, from 10 to 20 ms, so that the requests do not stay in step with
    // a server cycle of fixed length.
    pa_usec_t nextReportUs() { return std::uniform_int_distribution<pa_usec_t>(10'000, 20'000)(m_random); }

    std::function<void()> m_unreachable;
    // The pointers in m_pa lead into this library, so it has to stay loaded while the loop exists;
    // the destructor frees the loop before the members go.
    SharedLibrary m_library;
    PulseFunctions m_pa;
    pa_threaded_mainloop *m_loop = nullptr;
    pa_mainloop_api *m_api = nullptr;
    pa_context *m_context = nullptr;
    pa_stream *m_stream = nullptr;
    // Each timer is null while it is not set, and whoever frees one must set it to null.
    pa_time_event *m_reportTimer = nullptr;
    pa_time_event *m_retryTimer = nullptr;
    pa_time_event *m_deadline = nullptr;
    // Set when the first attempt ends, well or badly, and not reset afterwards.
    bool m_firstAttemptDone = false;
    bool m_streamReady = false;
    bool m_pipeWire = false;
    QString m_serverName;
    QString m_reason;
    CueMixer m_mixer;
    CueStream m_cues{Rate};
    std::minstd_rand m_random{std::random_device{}()};
    // Frames handed to the present stream so far, which is also the number of the next frame to be
    // written.
    std::int64_t m_framesWritten = 0;
};

// Only keeps the file's name; the library is opened in start().
PulseSoundOutput::PulseSoundOutput(QString libraryFile)
    : m_libraryFile(std::move(libraryFile))
{
}

// Defaulted here, where Connection is complete, since deleting it needs the whole type.
PulseSoundOutput::~PulseSoundOutput() = default;

void PulseSoundOutput::start(std::function<void()> unreachable)
{
    // A second call changes nothing, and the function passed with it is dropped.
    if (m_connection)
        return;
    m_connection = std::make_unique<Connection>(m_libraryFile, std::move(unreachable));
    m_connection->start();
}

CueStart PulseSoundOutput::play(const std::vector<float> *samples)
{
    // Before start() there is no connection, and the answer is the same empty CueStart as without
    // a stream.
    return m_connection ? m_connection->play(samples) : CueStart{};
}

bool PulseSoundOutput::heard(const CueStart &cue)
{
    return m_connection && m_connection->heard(cue);
}

SoundStatus PulseSoundOutput::status()
{
    return m_connection ? m_connection->status() : SoundStatus{};
}

QString PulseSoundOutput::description() const
{
    // The Japanese text is itself the key for translation and is what appears when no translation
    // is installed.
    return QCoreApplication::translate("SoundOutput",
                                       "PulseAudio（聞こえた時刻をサウンドサーバーが知らせます）");
}
