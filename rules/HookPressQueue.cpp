#include "HookPressQueue.h"

#include <algorithm>

void HookPressQueue::add(const HookPress &press)
{
    m_presses.push_back(press);
    if (m_presses.size() > Capacity)
        m_presses.pop_front();
}

std::optional<std::int64_t> HookPressQueue::match(int button, std::uint32_t tickMs)
{
    const auto found = std::find_if(m_presses.begin(), m_presses.end(), [&](const HookPress &press) {
        return press.button == button && press.tickMs == tickMs;
    });
    if (found == m_presses.end())
        return std::nullopt;
    const std::int64_t qpcTicks = found->qpcTicks;
    m_presses.erase(m_presses.begin(), found);
    return qpcTicks;
}
