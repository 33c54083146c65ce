#pragma once
// An error that ends a command; the command's boundary shows it in the
// application error box.

#include <QString>

#include <stdexcept>

class AppError : public std::runtime_error
{
public:
    explicit AppError(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }
    QString message() const { return QString::fromUtf8(what()); }
};
