#pragma once
// The trial result window: which trial it was and its time.

#include <QDialog>
#include <QPointer>

class QFrame;
class QLabel;
class QPushButton;

class TfSecond : public QDialog
{
    Q_OBJECT
public:
    explicit TfSecond(QWidget *parent = nullptr);
    QFrame *Panel1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QPushButton *BitBtn1 = nullptr;

    // Fills both labels and places the time 20 px short of the outer width.
    void setTexts(const QString &trialLabel, const QString &timeLabel);
    // Outer size as the window manager will frame it.
    QSize outerSize() const;
};

extern QPointer<TfSecond> fSecond;

// Frame margins of a framed window here (those of the open trial window).
QMargins TrialFrameMargins();
