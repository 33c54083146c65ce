#include "StreamClock.h"

#include <algorithm>

void StreamClock::report(std::int64_t atNs, std::int64_t frame)
{
    m_reports.emplace_back(atNs, frame);
    while (m_reports.size() > MaxReports
           || (m_reports.size() > 1 && m_reports.front().first < atNs - WindowNs))
        m_reports.pop_front();
}

std::optional<std::int64_t> StreamClock::frameTimeNs(std::int64_t frame) const
{
    std::optional<std::int64_t> latest;
    for (const auto &[at, playing] : m_reports) {
        const std::int64_t heard = at + (frame - playing) * 1'000'000'000 / m_rate;
        latest = std::max(latest.value_or(heard), heard);
    }
    return latest;
}
