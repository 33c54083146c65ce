#pragma once
// The first window's text waits for the desktop's font setup (the font
// configuration read, the installed fonts listed, the Japanese face
// matched), which costs a large part of the start. A FontWarmUp does that
// on a thread of its own from the moment it is made, while the window
// thread goes on with the rest of the start; the font database is shared,
// so the window thread finds it ready. Made after the font substitutions
// are in place; waits for its thread when destroyed.

#include <QFont>
#include <QList>
#include <QString>

#include <memory>

class QThread;

class FontWarmUp
{
public:
    // Resolves each font and measures `sample` in it (the glyphs of the
    // first window's script, so that the faces holding them are found).
    FontWarmUp(const QList<QFont> &fonts, const QString &sample);
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp &) = delete;
    FontWarmUp &operator=(const FontWarmUp &) = delete;

private:
    std::unique_ptr<QThread> m_thread;
};
