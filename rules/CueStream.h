#pragma once
// One playback stream's record as far as the timing of cues goes: its time
// line from the server's reports (StreamClock), whether it plays, and its
// breaks. A break (the server gone, the stream restarted, run dry or
// suspended) takes the time line away: cues placed before it are heard as
// placed only if the server had reported them heard before the break. Not
// thread-safe: the sound output holds its lock around every call.

#include "rules/SoundCues.h"
#include "rules/StreamClock.h"

#include <deque>

class CueStream
{
public:
    // A cue that no report has confirmed yet still counts as heard while
    // the stream plays and its onset is this recent: the next report is
    // only 10 to 20 ms away.
    static constexpr std::int64_t ConfirmNs = 100'000'000;

    explicit CueStream(int rate)
        : m_clock(rate, StreamClock::Reports::Exact)
    {
    }

    // A new stream plays from frame 0 on; its server reports as kind says.
    void started(StreamClock::Reports kind);
    // The frames a second of the streams started from now on (those of the
    // rate it was made with until then): a device's own rate.
    void setRate(int rate) { m_clock.setRate(rate); }
    // The server reported frame being heard at atNs.
    void report(std::int64_t atNs, std::int64_t frame);
    // The stream's frames left its time line: it ran dry or was suspended.
    void interrupted();
    // The stream or its server is gone.
    void stopped();

    bool playing() const { return m_playing; }
    // A cue placed at frame, as known at nowNs: not played when the stream
    // is not playing or its time line is not known now.
    CueStart place(std::int64_t frame, std::int64_t nowNs) const;
    bool heard(const CueStart &cue, std::int64_t nowNs) const;

private:
    void markBreak();

    StreamClock m_clock;
    bool m_playing = false;
    std::uint64_t m_breaks = 0;
    // For each recent break, the last frame reported heard before it; the
    // oldest is break number m_breaks - m_heardAtBreaks.size() + 1.
    std::deque<std::optional<std::int64_t>> m_heardAtBreaks;
};
