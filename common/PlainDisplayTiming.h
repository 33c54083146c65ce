#pragma once
// Platforms that tell neither when a press happened nor when a picture was
// shown (the offscreen platform, say), or whose timing this build lacks: the
// program reads its own clock.

#include "common/DisplayTiming.h"

class PlainDisplayTiming final : public DisplayTiming
{
public:
    // why: why no platform's times are used, for the log.
    explicit PlainDisplayTiming(QString why);

    std::optional<std::int64_t> pressStampNs(std::uint64_t, Qt::MouseButton) const override
    {
        return std::nullopt;
    }
    std::optional<std::int64_t> showNow(QWidget *widget) override;
    QString name() const override;
    QString description() const override;

private:
    QString m_why;
};
