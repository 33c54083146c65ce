#pragma once
// Windows's compositor (DWM) composes the windows' pictures into one frame
// once a refresh and shows it at the next vertical blank. After a
// composition (DwmFlush returns), DwmGetCompositionTimingInfo tells on the
// performance counter when the last one began and when the last blank was,
// and how long a refresh lasts.

#include <cstdint>
#include <optional>

struct CompositionTiming {
    std::uint64_t qpcVBlank = 0;        // the last vertical blank
    std::uint64_t qpcRefreshPeriod = 0; // ticks from one blank to the next
    std::uint64_t qpcCompose = 0;       // the start of the last composition
};

// The counter at the blank that put a picture handed to the compositor at
// handedOverQpc on the screen: the first blank after the composition, which
// the picture was in. None when that composition began before the picture
// was handed over (it cannot hold it: a later one will), or when the
// compositor told no times.
std::optional<std::uint64_t> ShowingBlankQpc(const CompositionTiming &timing, std::uint64_t handedOverQpc);
