#pragma once
// What the light and sound trial windows share: the background picture, the
// instruction, the Start button, the wait timer and the run protocol. Each
// window adds only its stimulus and its layout. The window deletes itself
// when it closes and says so with closed().

#include "common/DisplayTiming.h"
#include "rules/RunProtocol.h"
#include "trials/PreciseWaitTimer.h"

#include <QColor>
#include <QWidget>

class QLabel;
class QPushButton;
class Session;
class SoundCues;
class StretchedPicture;

struct TrialDesign {
    StimulusKind kind;
    QSize clientSize;   // design client area
    QString background; // resource of the background picture
    QString firstLine;  // of the instruction
    QColor instructionColor;
    int buttonBottomGap; // Start button's distance from the bottom
};

class TrialWindow : public QWidget, public TrialView
{
    Q_OBJECT
public:
    // display: the platform's timing of presses and of the stimulus on the
    // screen, shared by every trial window.
    TrialWindow(const TrialDesign &design, Session &session, RunTable &table, SoundCues &sound,
                DisplayTiming &display, RunRecorder &recorder);
    ~TrialWindow() override;

    StretchedPicture *background = nullptr;
    QLabel *instructions = nullptr;
    QPushButton *startButton = nullptr;
    QLabel *progress = nullptr; // where the run is, from Start on
    PreciseWaitTimer waitTimer;

    RunProtocol &protocol() { return m_protocol; }
    // Shows the window maximised (filling the screen's work area where no
    // window manager maximises).
    void showTrialWindow();

    // TrialView
    void hideInstructions() override;
    void playResponseSound() override;
    void showResult(const QString &trialLabel, const QString &timeLabel) override;
    void showFalseStart() override;
    void showProgress(const QString &text) override;
    void bringToFront() override;
    void closeWindow() override;

signals:
    void closed();

protected:
    void respondToPress(quint64 timestampMs, Qt::MouseButton button);
    // The onset as the run protocol is given it, written to the timing
    // trace too.
    StimulusOnset traced(const StimulusOnset &onset);
    SoundCues &sound() { return m_sound; }
    DisplayTiming &display() { return m_display; }
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // The outer (frame) size, before the window manager has framed it too.
    QSize outerSize() const;
    virtual void layoutControls();

private:
    void waitElapsed();
    // A line "key value" in the timing trace (MILTOA_TIMING_TRACE), which
    // the timing bench and the end-to-end tests read: each wait and its
    // lateness once the stimulus is out, the onsets and the press stamps the
    // program worked with.
    void trace(const QByteArray &key, std::int64_t value) const;

    QString m_tracePath;
    DisplayTiming &m_display;
    SoundCues &m_sound;
    RunProtocol m_protocol;
    int m_buttonBottomGap;
    bool m_shown = false;
};
