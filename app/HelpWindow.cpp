/*
 * Shows a local HTML file in a browser widget and sorts each clicked link by its target. The
 * window deletes itself on closing, so ShowOwnHelp finds none afterwards and makes a new one.
 */
#include "HelpWindow.h"

#include "common/Desktop.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

HelpWindow::HelpWindow(const QString &document, QWidget *owner)
    : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("helpWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("ミルトア ヘルプ"));
    setAccessibleName(tr("ミルトア ヘルプ"));
    resize(640, 720);

    browser = new QTextBrowser(this);
    browser->setObjectName(QStringLiteral("helpText"));
    browser->setAccessibleName(tr("ヘルプの本文"));
    // Places in the help stay here; web pages and mail go to the desktop.
    browser->setOpenLinks(false);
    connect(browser, &QTextBrowser::anchorClicked, this, [this](const QUrl &link) {
        // Links may be relative: "#print" resolves to the current file plus that fragment, still a
        // local file, and so stays in this window.
        const QUrl target = browser->source().resolved(link);
        if (target.isLocalFile())
            browser->setSource(target);
        else
            OpenURL(target.toString());
    });
    browser->setSource(QUrl::fromLocalFile(document));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser);
}
