/*
 * Judges whether a cue placed on a stream was heard. place stamps the cue with the break count,
 * and heard compares that stamp with the count now: the live clock answers when they match, the
 * kept history when they do not.
 */
#include "CueStream.h"

namespace {
constexpr std::size_t KeptBreaks = 16;
}

void CueStream::markBreak()
{
    ++m_breaks;
    // Read before the clock restarts, so that the entry belongs to the time line that ends here.
    m_heardAtBreaks.push_back(m_clock.newestFrame());
    if (m_heardAtBreaks.size() > KeptBreaks)
        m_heardAtBreaks.pop_front();
    m_clock.restart();
}

void CueStream::started(StreamClock::Reports kind)
{
    // Frames count from 0 again, so without a break old cues would be measured against the new
    // stream.
    if (m_playing)
        markBreak();
    m_clock.setReports(kind);
    m_playing = true;
}

void CueStream::report(std::int64_t atNs, std::int64_t frame)
{
    if (m_playing)
        m_clock.report(atNs, frame);
}

void CueStream::interrupted()
{
    if (m_playing)
        markBreak();
}

void CueStream::stopped()
{
    if (!m_playing)
        return;
    markBreak();
    m_playing = false;
}

CueStart CueStream::place(std::int64_t frame, std::int64_t nowNs) const
{
    CueStart cue;
    if (!m_playing)
        return cue;
    cue.onsetNs = m_clock.frameTimeNs(frame, nowNs);
    cue.played = cue.onsetNs.has_value();
    cue.frame = frame;
    cue.breaks = m_breaks;
    return cue;
}

bool CueStream::heard(const CueStart &cue, std::int64_t nowNs) const
{
    if (!cue.played || !cue.onsetNs || cue.breaks > m_breaks)
        return false;
    if (cue.breaks == m_breaks) {
        const std::optional<std::int64_t> newest = m_clock.newestFrame();
        return m_playing && ((newest && *newest >= cue.frame) || nowNs < *cue.onsetNs + ConfirmNs);
    }
    // A break came after the cue: it was heard if a report said so before.
    const std::uint64_t sinceBreak = m_breaks - cue.breaks; // 1 for the first break after the cue
    if (sinceBreak > m_heardAtBreaks.size())
        return false;
    // With m_breaks 5 and a cue stamped 3, sinceBreak is 2: the second entry from the back, break
    // 4.
    const std::optional<std::int64_t> heardBefore = m_heardAtBreaks[m_heardAtBreaks.size() - sinceBreak];
    return heardBefore && *heardBefore >= cue.frame;
}
