#pragma once
// A trial window's background: a picture stretched over the whole window
// without keeping its proportions. Presses on it are responses.

#include "trials/PressArea.h"

#include <QImage>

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
