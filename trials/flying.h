#pragma once
// The false-start window: "フライング!!" with a warning sound; it closes by
// itself one second after it was created.

#include <QDialog>
#include <QPointer>
#include <QTimer>

class QFrame;
class QLabel;

class TfFlying : public QDialog
{
    Q_OBJECT
public:
    explicit TfFlying(QWidget *parent = nullptr);
    QFrame *Panel1 = nullptr;
    QLabel *Label1 = nullptr;
    QTimer Timer1;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormActivate();
    void Timer1Timer();
    bool m_activated = false;
};

extern QPointer<TfFlying> fFlying;

// The warning cue: a tiger during a light run, a crow during a sound run.
QString FalseStartSound(bool lightRunOpen);
