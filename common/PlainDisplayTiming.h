#pragma once
// Platforms that tell neither when a press happened nor when a picture was
// shown (the offscreen platform, say): the program reads its own clock.

#include "common/DisplayTiming.h"

class PlainDisplayTiming final : public DisplayTiming
{
public:
    std::optional<std::int64_t> pressStampNs(std::uint64_t) const override { return std::nullopt; }
    std::optional<std::int64_t> showNow(QWidget *widget) override;
};
