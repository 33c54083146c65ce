#pragma once
// A text that acts as a command or a link: it reacts to a left click (press
// and release on it) and takes no keyboard focus.

#include <QLabel>

class CommandLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};
