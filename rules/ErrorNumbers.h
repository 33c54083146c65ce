#pragma once
// The errno values the program words for the teacher that a system may lack
// (MinGW's C library has no EDQUOT, ESTALE, EHOSTDOWN): there the program
// gives its own, above every value the system uses, so that the same
// messages name them. Everything else takes these from here.

#include <cerrno>

namespace ErrorNumber {
#ifdef EDQUOT
inline constexpr int QuotaExceeded = EDQUOT;
#else
inline constexpr int QuotaExceeded = 0x7001;
#endif
#ifdef ESTALE
inline constexpr int StaleHandle = ESTALE;
#else
inline constexpr int StaleHandle = 0x7002;
#endif
#ifdef EHOSTDOWN
inline constexpr int HostDown = EHOSTDOWN;
#else
inline constexpr int HostDown = 0x7003;
#endif
} // namespace ErrorNumber
