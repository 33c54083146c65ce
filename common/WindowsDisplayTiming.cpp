#include "WindowsDisplayTiming.h"

#include "common/LogCategories.h"
#include "common/PlainDisplayTiming.h"
#include "rules/CompositionTiming.h"
#include "rules/HookPressQueue.h"
#include "rules/QpcClock.h"
#include "rules/ResponseClock.h"

#include <QCoreApplication>
#include <QWidget>

#include <windows.h>

#include <dwmapi.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

namespace {

constexpr std::int64_t NsPerMs = 1'000'000;
// A composition comes every refresh; DWM that has not told one after the
// picture within this long leaves the onset to the program's clock, as the
// X server's Present does.
constexpr auto AnswerLimit = std::chrono::milliseconds(250);
// Compositions asked about before giving up: the first may have begun
// before the picture was drawn.
constexpr int CompositionsAsked = 4;
// A blank told more than this far ahead is no refresh of a screen.
constexpr std::int64_t MaxBlankAheadNs = 100 * NsPerMs;
// The end of the program waits this long for a thread stuck in a call.
constexpr auto StopLimit = std::chrono::seconds(1);

std::int64_t QpcNow()
{
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return count.QuadPart;
}

std::int64_t QpcRate()
{
    LARGE_INTEGER rate;
    QueryPerformanceFrequency(&rate);
    return rate.QuadPart;
}

// The button a hooked message presses, as Qt names it; none for any other.
int PressedButton(WPARAM message, const MSLLHOOKSTRUCT &info)
{
    switch (message) {
    case WM_LBUTTONDOWN:
        return Qt::LeftButton;
    case WM_RBUTTONDOWN:
        return Qt::RightButton;
    case WM_MBUTTONDOWN:
        return Qt::MiddleButton;
    case WM_XBUTTONDOWN:
        return HIWORD(info.mouseData) == XBUTTON1 ? Qt::XButton1 : Qt::XButton2;
    default:
        return 0;
    }
}

// Whether a press at that point of the screen goes to a window of this
// program: the hook sees every program's presses.
bool OverThisProgram(POINT point)
{
    DWORD process = 0;
    const HWND window = WindowFromPoint(point);
    return window && GetWindowThreadProcessId(window, &process) && process == GetCurrentProcessId();
}

QString HresultText(HRESULT hr)
{
    return QStringLiteral("0x%1").arg(quint32(hr), 8, 16, QLatin1Char('0'));
}

} // namespace

// The earliest stamp Windows gives a mouse press in a window: the system
// calls a low-level hook as the press arrives from the mouse, before it is
// queued to the window, and the hook reads the performance counter then.
// The press's own message time (GetMessageTime) is the system's tick, 10
// to 16 ms coarse, and Qt's stamp on the event is not even that (it counts
// from the program's start); the pointer API's counter stamp
// (POINTER_INFO::PerformanceCount) comes only with pointer messages, which
// Qt takes for touch and pens, not for the mouse.
class WindowsDisplayTiming::PressHook
{
public:
    // Sets the hook on a thread of its own; whyNot says why it could not.
    explicit PressHook(QString &whyNot)
    {
        std::promise<DWORD> started;
        std::future<DWORD> error = started.get_future();
        m_thread = std::thread([this, &started] { run(started); });
        if (const DWORD code = error.get()) {
            whyNot = QStringLiteral("the mouse hook could not be set (error %1)").arg(code);
            m_thread.join();
        }
    }

    ~PressHook()
    {
        if (!m_thread.joinable())
            return;
        PostThreadMessageW(m_threadId, WM_QUIT, 0, 0);
        m_thread.join();
    }

    bool hooked() const { return m_threadId != 0; }

    std::optional<std::int64_t> matchQpc(int button, std::int64_t qpcNow, std::int64_t qpcRate)
    {
        std::lock_guard lock(m_mutex);
        return m_presses.match(button, qpcNow, qpcRate);
    }

private:
    void run(std::promise<DWORD> &started)
    {
        s_current = this;
        MSG message;
        // The thread's message queue, before anyone posts to it.
        PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
        const HHOOK hook = SetWindowsHookExW(WH_MOUSE_LL, &PressHook::seen, GetModuleHandleW(nullptr), 0);
        if (!hook) {
            started.set_value(GetLastError());
            return;
        }
        m_threadId = GetCurrentThreadId();
        started.set_value(0);
        // The system calls the hook through this thread's messages.
        while (GetMessageW(&message, nullptr, 0, 0) > 0)
            DispatchMessageW(&message);
        UnhookWindowsHookEx(hook);
    }

    static LRESULT CALLBACK seen(int code, WPARAM message, LPARAM data)
    {
        if (code == HC_ACTION) {
            const auto &info = *reinterpret_cast<const MSLLHOOKSTRUCT *>(data);
            if (const int button = PressedButton(message, info)) {
                // The counter first: nothing before it but the test of the
                // message.
                const std::int64_t qpc = QpcNow();
                if (OverThisProgram(info.pt)) {
                    std::lock_guard lock(s_current->m_mutex);
                    s_current->m_presses.add({button, qpc});
                }
            }
        }
        return CallNextHookEx(nullptr, code, message, data);
    }

    // The hook's way to its presses: the system calls it on this thread.
    static thread_local PressHook *s_current;

    std::mutex m_mutex;
    HookPressQueue m_presses;
    DWORD m_threadId = 0;
    std::thread m_thread;
};

thread_local WindowsDisplayTiming::PressHook *WindowsDisplayTiming::PressHook::s_current = nullptr;

// DwmFlush waits for the next composition, and may wait long where
// nothing is composed (a locked screen, say): it is called on a thread of
// its own, and the window waits for its answer no longer than AnswerLimit.
class WindowsDisplayTiming::Compositor
{
public:
    Compositor()
        : m_state(std::make_shared<State>())
    {
        m_thread = std::thread([state = m_state] { Run(*state); });
    }

    ~Compositor()
    {
        std::unique_lock lock(m_state->mutex);
        m_state->stop = true;
        m_state->changed.notify_all();
        if (m_state->changed.wait_for(lock, StopLimit, [this] { return m_state->finished; })) {
            lock.unlock();
            m_thread.join();
        } else {
            lock.unlock();
            m_thread.detach();
        }
    }

    // The counter at the blank that showed a picture drawn at handedOverQpc;
    // none with why not.
    std::optional<std::uint64_t> showingBlank(std::uint64_t handedOverQpc, QString &whyNot)
    {
        std::unique_lock lock(m_state->mutex);
        if (m_state->asked) {
            whyNot = QStringLiteral("DWM has not yet answered for an earlier picture");
            return std::nullopt;
        }
        m_state->asked = handedOverQpc;
        m_state->answered = false;
        m_state->changed.notify_all();
        if (!m_state->changed.wait_for(lock, AnswerLimit, [this] { return m_state->answered; })) {
            whyNot = QStringLiteral("DWM told no composition within 250 ms");
            return std::nullopt;
        }
        whyNot = m_state->whyNot;
        return m_state->blank;
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        std::optional<std::uint64_t> asked; // a picture's hand-over, until answered
        bool answered = false;
        std::optional<std::uint64_t> blank;
        QString whyNot;
        bool stop = false;
        bool finished = false;
    };

    static void Run(State &state)
    {
        std::unique_lock lock(state.mutex);
        while (!state.stop) {
            if (!state.asked) {
                state.changed.wait(lock);
                continue;
            }
            const std::uint64_t handedOver = *state.asked;
            lock.unlock();
            QString whyNot;
            const std::optional<std::uint64_t> blank = Ask(handedOver, whyNot);
            lock.lock();
            state.asked.reset();
            state.answered = true;
            state.blank = blank;
            state.whyNot = whyNot;
            state.changed.notify_all();
        }
        state.finished = true;
        state.changed.notify_all();
    }

    static std::optional<std::uint64_t> Ask(std::uint64_t handedOver, QString &whyNot)
    {
        whyNot = QStringLiteral("DWM told only compositions from before the picture");
        std::optional<std::uint64_t> blank;
        for (int asked = 0; asked < CompositionsAsked && !blank; ++asked) {
            if (const HRESULT hr = DwmFlush(); FAILED(hr)) {
                whyNot = QStringLiteral("DwmFlush failed (%1)").arg(HresultText(hr));
                return std::nullopt;
            }
            DWM_TIMING_INFO info{};
            info.cbSize = sizeof info;
            if (const HRESULT hr = DwmGetCompositionTimingInfo(nullptr, &info); FAILED(hr)) {
                whyNot = QStringLiteral("DwmGetCompositionTimingInfo failed (%1)").arg(HresultText(hr));
                return std::nullopt;
            }
            blank = ShowingBlankQpc({info.qpcVBlank, info.qpcRefreshPeriod, info.qpcCompose}, handedOver);
        }
        if (!blank)
            return std::nullopt;
        // The frame may be composed and not yet out: the answer waits for its
        // blank, so that no onset comes before the picture is on the screen.
        const std::int64_t rate = QpcRate();
        const std::int64_t aheadNs = (std::int64_t(*blank) - QpcNow()) * 1'000'000'000 / rate;
        if (aheadNs > MaxBlankAheadNs) {
            whyNot = QStringLiteral("DWM told a blank %1 ms ahead").arg(aheadNs / NsPerMs);
            return std::nullopt;
        }
        while (QpcNow() < std::int64_t(*blank))
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        return blank;
    }

    std::shared_ptr<State> m_state; // shared with its thread, which may outlive it
    std::thread m_thread;
};

WindowsDisplayTiming::WindowsDisplayTiming()
    : m_qpcRate(QpcRate())
{
    m_hook = std::make_unique<PressHook>(m_pressWhyNot);
    if (!m_hook->hooked())
        m_hook.reset();
    // Asked once here, without waiting: DWM that tells no composition now
    // (composition off, or a system that only answers the call) tells none
    // later either.
    DWM_TIMING_INFO info{};
    info.cbSize = sizeof info;
    if (const HRESULT hr = DwmGetCompositionTimingInfo(nullptr, &info); FAILED(hr))
        m_onsetWhyNot = QStringLiteral("DwmGetCompositionTimingInfo failed (%1)").arg(HresultText(hr));
    else if (info.qpcCompose == 0 || info.qpcVBlank == 0 || info.qpcRefreshPeriod == 0)
        m_onsetWhyNot
            = QStringLiteral("DWM tells no composition times: blank %1, composition %2, refresh %3 ticks")
                  .arg(info.qpcVBlank)
                  .arg(info.qpcCompose)
                  .arg(info.qpcRefreshPeriod);
    else
        m_compositor = std::make_unique<Compositor>();
}

WindowsDisplayTiming::~WindowsDisplayTiming() = default;

std::optional<std::int64_t> WindowsDisplayTiming::pressStampNs(std::uint64_t, Qt::MouseButton button) const
{
    if (!m_hook)
        return std::nullopt;
    // The counter, then the program's clock: the press's age on the one is
    // taken off the other.
    const std::int64_t qpcNow = QpcNow();
    const std::int64_t nowNs = MonotonicNs();
    if (const std::optional<std::int64_t> qpc = m_hook->matchQpc(button, qpcNow, m_qpcRate))
        if (const std::optional<std::int64_t> stampNs
            = QpcMomentToProgramNs(*qpc, qpcNow, m_qpcRate, nowNs, MaxEventAgeMs * NsPerMs))
            return stampNs;
    if (!m_saidUnseenPress) {
        m_saidUnseenPress = true;
        qCInfo(timingLog, "a press the mouse hook did not see; such presses are timed when handled");
    }
    return std::nullopt;
}

std::optional<std::int64_t> WindowsDisplayTiming::showNow(QWidget *widget)
{
    // Qt draws the window through GDI: flushed, the picture is DWM's to
    // compose.
    widget->repaint();
    GdiFlush();
    if (!m_compositor)
        return std::nullopt;
    QString whyNot;
    const std::int64_t handedOver = QpcNow();
    if (const std::optional<std::uint64_t> blank = m_compositor->showingBlank(handedOver, whyNot)) {
        const std::int64_t qpcNow = QpcNow();
        const std::int64_t nowNs = MonotonicNs();
        if (const std::optional<std::int64_t> onsetNs = QpcMomentToProgramNs(
                std::int64_t(*blank), qpcNow, m_qpcRate, nowNs, MaxPresentationAgeMs * NsPerMs))
            return onsetNs;
        whyNot = QStringLiteral("DWM told a blank too long ago");
    }
    if (!m_saidNoBlank) {
        m_saidNoBlank = true;
        qCInfo(timingLog).noquote() << whyNot << "; light onset after the drawing is flushed";
    }
    return std::nullopt;
}

QString WindowsDisplayTiming::name() const
{
    const QString press = m_hook ? QStringLiteral("presses from a WH_MOUSE_LL hook")
                                 : QStringLiteral("presses when handled (%1)").arg(m_pressWhyNot);
    const QString onset = m_compositor
        ? QStringLiteral("onsets from DWM's composition timing")
        : QStringLiteral("onsets after the drawing is flushed (%1)").arg(m_onsetWhyNot);
    return QStringLiteral("Windows: %1, %2").arg(press, onset);
}

QString WindowsDisplayTiming::description() const
{
    const QString onset = m_compositor
        ? QCoreApplication::translate("DisplayTiming", "Windows の DWM（画面に出た時刻を DWM が知らせます）")
        : PlainDisplayTiming(QString()).description();
    if (!m_hook)
        return onset;
    return QCoreApplication::translate("DisplayTiming",
                                       "%1、押した時刻は Windows がマウスの操作を受け取った時刻")
        .arg(onset);
}
