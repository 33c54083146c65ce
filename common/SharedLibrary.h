#pragma once
// A library the program opens only when it is needed (the sound libraries,
// whose own dependencies would otherwise be loaded before the first window
// is painted), and the functions taken from it. It stays loaded to the end of
// the process: threads of its own may still run in it (SDL's stuck opening).

#include <QLibrary>
#include <QString>

class SharedLibrary
{
public:
    // fileName is the library's full name, as the loader looks it up
    // ("libpulse.so.0").
    explicit SharedLibrary(const QString &fileName);

    // Loads the library; false, with the reason in error(), when it cannot be.
    bool load();
    // Takes the function named symbol from the loaded library; where it is
    // missing, function stays null and error() says which.
    template <typename Function> void resolve(Function *&function, const char *symbol)
    {
        function = reinterpret_cast<Function *>(resolveSymbol(symbol));
    }
    // Empty while everything asked for was found.
    QString error() const { return m_error; }

private:
    QFunctionPointer resolveSymbol(const char *symbol);

    QLibrary m_library;
    QString m_error;
};
