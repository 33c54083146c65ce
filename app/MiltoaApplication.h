#pragma once
// The application object. Commands catch their own errors; an error that
// still escapes an event handler is shown here in the application error
// box as a last resort, and the program goes on.

#include "common/MessageBoxes.h"

#include <QApplication>

class MiltoaApplication : public QApplication
{
    Q_OBJECT
public:
    MiltoaApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

private:
    QtMessageBoxes m_errorBoxes;
};

// Everything a window needs before the first one is made: fonts, pictures.
void PrepareUi();
