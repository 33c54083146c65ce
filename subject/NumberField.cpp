#include "NumberField.h"

#include <QMouseEvent>

NumberField::NumberField(QWidget *parent)
    : QLineEdit(parent)
{
    setInputMask(QStringLiteral("0000;_"));
}

void NumberField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    selectAll();
}

void NumberField::mousePressEvent(QMouseEvent *event)
{
    // After the line edit has put the cursor under the pointer.
    QLineEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        selectAll();
}
