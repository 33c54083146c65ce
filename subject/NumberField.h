#pragma once
// The four-digit number field. Its input mask keeps a position for each
// digit, and a click would leave the cursor where it landed: the digits typed
// next would fill the positions from there ("___2"). A click or the focus
// selects the whole field instead, so that four digits typed are those four.

#include <QLineEdit>

class NumberField : public QLineEdit
{
    Q_OBJECT
public:
    explicit NumberField(QWidget *parent = nullptr);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
};
