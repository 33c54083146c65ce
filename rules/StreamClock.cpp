/*
 * Turns the server's reports into the time a given frame is heard. Reports queue up oldest first;
 * a query projects each onto the wanted frame, then picks one result by the kind of server. After
 * a break in the stream, restart() must come before new reports.
 */
#include "StreamClock.h"

#include <algorithm>
#include <functional>
#include <vector>

void StreamClock::report(std::int64_t atNs, std::int64_t frame)
{
    m_reports.emplace_back(atNs, frame);
    // The newest report stays whatever its age.
    while (m_reports.size() > MaxReports
           || (m_reports.size() > 1 && m_reports.front().first < atNs - WindowNs))
        m_reports.pop_front();
}

void StreamClock::restart()
{
    m_reports.clear();
}

std::optional<std::int64_t> StreamClock::frameTimeNs(std::int64_t frame, std::int64_t nowNs) const
{
    if (m_reports.empty() || m_reports.back().first < nowNs - MaxReportAgeNs)
        return std::nullopt;
    std::vector<std::int64_t> times;
    times.reserve(m_reports.size());
    // At 48,000 frames a second, a frame 4,800 past the reported one falls 100 ms after the
    // report.
    for (const auto &[at, playing] : m_reports)
        times.push_back(at + (frame - playing) * 1'000'000'000 / m_rate);
    if (m_kind == Reports::RunAhead) {
        std::sort(times.begin(), times.end(), std::greater<>());
        // Held-up replies may come close to one another: everything above
        // the deepest wide gap among the latest few goes.
        std::size_t latest = 0;
        // The last wide gap wins: lines at 50, 48 and 47.9 ms skip only the first.
        if (times.size() >= ReportsToJudgeHeldUp)
            for (std::size_t i = 0; i < MaxHeldUp; ++i)
                if (times[i] - times[i + 1] > HeldUpGapNs)
                    latest = i + 1;
        return times[latest];
    }
    const auto middle = times.begin() + std::ptrdiff_t(times.size() / 2);
    std::nth_element(times.begin(), middle, times.end());
    return *middle;
}

std::optional<std::int64_t> StreamClock::newestFrame() const
{
    if (m_reports.empty())
        return std::nullopt;
    return m_reports.back().second;
}

std::int64_t HeardFrame(std::int64_t readIndexBytes, std::int64_t deviceDelayUs, int frameBytes, int rate)
{
    return readIndexBytes / frameBytes - deviceDelayUs * rate / 1'000'000;
}
