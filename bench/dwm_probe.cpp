// What the compositor (DWM) tells, as WindowsDisplayTiming asks it: COUNT
// times DwmFlush (its result and how long it waited) and then
// DwmGetCompositionTimingInfo (its result and the fields the onset is
// taken from, in counter ticks, with their age against the counter now).
// On Windows a flush waits up to a refresh and the composition lies within
// one refresh back; under wine the figures show what wine's stubs give.
//
//   bench_dwm_probe [COUNT]

#include <windows.h>

#include <dwmapi.h>

#include <cstdio>
#include <cstdlib>

namespace {

long long QpcNow()
{
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return count.QuadPart;
}

} // namespace

int main(int argc, char **argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 10;
    LARGE_INTEGER rate;
    QueryPerformanceFrequency(&rate);
    const double usPerTick = 1e6 / double(rate.QuadPart);
    std::printf("counter %lld Hz\n", rate.QuadPart);
    for (int i = 0; i < count; ++i) {
        const long long before = QpcNow();
        const HRESULT flushed = DwmFlush();
        const long long after = QpcNow();
        DWM_TIMING_INFO info{};
        info.cbSize = sizeof info;
        const HRESULT told = DwmGetCompositionTimingInfo(nullptr, &info);
        const long long now = QpcNow();
        std::printf("flush 0x%08lx %.0f us; timing 0x%08lx refresh %llu ticks (%u/%u Hz) blank %llu (%.0f us "
                    "back) composition %llu (%.0f us back) frame %llu\n",
                    static_cast<unsigned long>(flushed), double(after - before) * usPerTick,
                    static_cast<unsigned long>(told), static_cast<unsigned long long>(info.qpcRefreshPeriod),
                    info.rateRefresh.uiNumerator, info.rateRefresh.uiDenominator,
                    static_cast<unsigned long long>(info.qpcVBlank),
                    info.qpcVBlank ? double(now - (long long)info.qpcVBlank) * usPerTick : 0.0,
                    static_cast<unsigned long long>(info.qpcCompose),
                    info.qpcCompose ? double(now - (long long)info.qpcCompose) * usPerTick : 0.0,
                    static_cast<unsigned long long>(info.cFrame));
    }
    return 0;
}
