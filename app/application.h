#pragma once
// The application object: any error that escapes an event handler is shown
// in the application error box, and the program goes on.

#include <QApplication>

class MiltoaApplication : public QApplication
{
    Q_OBJECT
public:
    MiltoaApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// Everything a window needs before the first one is made: fonts, pictures.
void PrepareUi();
