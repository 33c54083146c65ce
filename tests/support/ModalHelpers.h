#pragma once
// Helpers for window tests on the offscreen platform.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// Calls act on the next modal window that opens (within timeoutMs); the
// returned flag tells whether it came.
inline std::shared_ptr<bool> OnNextModal(std::function<void(QWidget *)> act, int timeoutMs = 5000)
{
    auto seen = std::make_shared<bool>(false);
    auto *timer = new QTimer(qApp);
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [=] {
        *waited += 10;
        if (QWidget *modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
            timer->stop();
            timer->deleteLater();
            *seen = true;
            act(modal);
        } else if (*waited > timeoutMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
    return seen;
}
