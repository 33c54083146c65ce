#pragma once
// Windows. A press is stamped on the performance counter by a low-level
// mouse hook on a thread of its own; the picture's onset is the vertical
// blank at which the compositor (DWM) showed the first composition after
// the picture was drawn. Where either is missing, the program's clock: the
// press when it is handled, the picture once its drawing has been flushed.

#include "common/DisplayTiming.h"

#include <memory>

class WindowsDisplayTiming final : public DisplayTiming
{
public:
    WindowsDisplayTiming();
    ~WindowsDisplayTiming() override;

    std::optional<std::int64_t> pressStampNs(std::uint64_t eventTimestampMs,
                                             Qt::MouseButton button) const override;
    std::optional<std::int64_t> showNow(QWidget *widget) override;
    QString name() const override;
    QString description() const override;

private:
    class PressHook;
    class Compositor;

    std::unique_ptr<PressHook> m_hook;        // none where the hook could not be set
    std::unique_ptr<Compositor> m_compositor; // none where DWM tells no composition times
    QString m_pressWhyNot;                    // why presses are timed when handled
    QString m_onsetWhyNot;                    // why the picture is timed after drawing
    std::int64_t m_qpcRate = 0;
    mutable bool m_saidUnseenPress = false;
    bool m_saidNoBlank = false;
};
