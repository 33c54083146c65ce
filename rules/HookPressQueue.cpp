/*
 * Holds hook presses in arrival order until a window's press claims one; match ages out old
 * entries first, then searches by button.
 */
#include "HookPressQueue.h"

#include <algorithm>

void HookPressQueue::add(const HookPress &press)
{
    m_presses.push_back(press);
    if (m_presses.size() > Capacity)
        m_presses.pop_front();
}

std::optional<std::int64_t> HookPressQueue::match(int button, std::int64_t qpcNowTicks,
                                                  std::int64_t ticksPerSecond)
{
    const std::int64_t maxWaitTicks = MaxWaitMs * ticksPerSecond / 1'000;
    while (!m_presses.empty() && qpcNowTicks - m_presses.front().qpcTicks > maxWaitTicks)
        m_presses.pop_front();
    const auto found = std::find_if(m_presses.begin(), m_presses.end(),
                                    [button](const HookPress &press) { return press.button == button; });
    if (found != m_presses.end()) {
        // Copied before the erase below, which invalidates found.
        m_matched = *found;
        m_matchedAtTicks = qpcNowTicks;
        m_presses.erase(m_presses.begin(), found + 1);
        return m_matched->qpcTicks;
    }
    // A repeat does not renew m_matchedAtTicks, so the 20 ms run from the first match.
    if (m_matched && m_matched->button == button
        && qpcNowTicks - m_matchedAtTicks <= SameEventMs * ticksPerSecond / 1'000)
        return m_matched->qpcTicks;
    return std::nullopt;
}
