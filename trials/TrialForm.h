#pragma once
// What the light and sound trial windows share: the background picture, the
// instruction, the Start button, the wait timer and the run protocol. Each
// window adds only its stimulus and its layout.

#include "trials/RunProtocol.h"

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QPushButton;

// A picture area whose presses are responses.
class PressArea : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
signals:
    void pressed();
protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

// Image1: the background, stretched without keeping its proportions.
class StretchedPicture : public PressArea
{
    Q_OBJECT
public:
    StretchedPicture(const QString &resource, QWidget *parent);
protected:
    void paintEvent(QPaintEvent *event) override;
private:
    QImage m_image;
};

class QtWaitTimer final : public WaitTimer
{
public:
    QtWaitTimer();
    void start(int ms) override;
    void stop() override;
    QTimer Timer;
};

struct TrialDesign {
    StimulusKind kind;
    QSize clientSize;       // design client area
    QString background;     // resource of Image1
    QString firstLine;      // of the instruction
    QColor labelColor;
    int buttonBottomGap;    // Start button's distance from the bottom
};

class TrialForm : public QWidget, public TrialView
{
    Q_OBJECT
public:
    explicit TrialForm(const TrialDesign &design);
    ~TrialForm() override;

    StretchedPicture *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QtWaitTimer Timer1;

    RunProtocol &protocol() { return m_protocol; }
    // Shows the window maximised (filling the screen's work area where no
    // window manager maximises).
    void showTrialWindow();

    // TrialView
    void hideInstructions() override;
    void playResponseSound() override;
    void showResult(const QString &trialLabel, const QString &timeLabel) override;
    void showFalseStart() override;
    void bringToFront() override;
    void closeWindow() override;

protected:
    void Image1MouseDown() { m_protocol.press(); }
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // The outer (frame) size, before the window manager has framed it too.
    QSize outerSize() const;
    virtual void layoutControls();
    // Empties this kind's global window reference.
    virtual void releaseGlobal() = 0;

private:
    void FormShow();
    HighResClock m_clock;
    RunProtocol m_protocol;
    int m_buttonBottomGap;
    bool m_shown = false;
};

// The open trial window, for the feedback windows to centre over.
QWidget *OpenTrialWindow();
