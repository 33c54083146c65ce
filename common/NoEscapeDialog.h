#pragma once
// A dialog without a Cancel button: Escape does nothing there, as in any
// dialog whose buttons offer no way back. Its close box still closes it.

#include <QDialog>

class NoEscapeDialog : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
