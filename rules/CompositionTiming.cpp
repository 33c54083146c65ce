#include "CompositionTiming.h"

std::optional<std::uint64_t> ShowingBlankQpc(const CompositionTiming &timing, std::uint64_t handedOverQpc)
{
    if (timing.qpcVBlank == 0 || timing.qpcRefreshPeriod == 0 || timing.qpcCompose == 0
        || timing.qpcCompose < handedOverQpc)
        return std::nullopt;
    // The blanks lie a period apart from the last one told, before or after
    // the composition (the statistic may be read a refresh later): the
    // first one after it.
    const std::uint64_t period = timing.qpcRefreshPeriod;
    if (timing.qpcVBlank > timing.qpcCompose)
        return timing.qpcVBlank - (timing.qpcVBlank - timing.qpcCompose - 1) / period * period;
    return timing.qpcVBlank + ((timing.qpcCompose - timing.qpcVBlank) / period + 1) * period;
}
