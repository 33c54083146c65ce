/*
 * Runs the main menu: labels and picture buttons are wired to handlers that open a trial window,
 * clear the table, print or show a dialog. Construction ends with loading the settings and asking
 * for the pupil, so Ready is known before the window is first shown; without a confirmed pupil,
 * showing it closes it again. Closing goes through closeEvent, which saves the settings once and
 * leaves the event loop.
 */
#include "title.h"

#include "app/ChmHelp.h"
#include "app/IniFile.h"
#include "app/about.h"
#include "app/runstate.h"
#include "common/fonts.h"
#include "common/func.h"
#include "results/print.h"
#include "results/table.h"
#include "subject/name.h"
#include "trials/picture.h"
#include "trials/wave.h"

#include <QApplication>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>

QPointer<TfTitle> fTitle;

namespace {

CommandLabel *MakeCommand(QWidget *parent, const QString &name, const QString &text, QPoint at,
                          QColor color)
{
    auto *label = new CommandLabel(text, parent);
    label->setObjectName(name);
    label->setFont(UiFont(FontGothicP, 37, true));
    label->setCursor(Qt::PointingHandCursor);
    label->setFocusPolicy(Qt::NoFocus);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    label->move(at);
    label->adjustSize();
    label->setAccessibleName(text);
    return label;
}

QToolButton *MakePictureButton(QWidget *parent, const QString &name, const QString &hint,
                               const QString &picture, QPoint at, int iconSize)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setGeometry(at.x(), at.y(), 49, 41);
    button->setIcon(QIcon(picture));
    button->setIconSize(QSize(iconSize, iconSize));
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

TfTitle::TfTitle(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("fTitle"));
    setWindowTitle(QStringLiteral("ミルトア"));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/miltoa.svg")));
    setFixedSize(350, 248);
    setFont(UiFont(FontGothicP, 12));

    Label1 = MakeCommand(this, QStringLiteral("Label1"), QStringLiteral("光の刺激"), {88, 8}, QColor(255, 255, 0));
    Label1->setFixedSize(152, 37);
    Label2 = MakeCommand(this, QStringLiteral("Label2"), QStringLiteral("音の刺激"), {88, 56}, QColor(128, 0, 0));
    Label3 = MakeCommand(this, QStringLiteral("Label3"), QStringLiteral("表の初期化"), {72, 104}, QColor(128, 128, 0));
    Label4 = MakeCommand(this, QStringLiteral("Label4"), QStringLiteral("反応結果の印刷"), {40, 152}, QColor(0, 255, 255));
    Label5 = MakeCommand(this, QStringLiteral("Label5"), QStringLiteral("終　　了"), {104, 200}, QColor(255, 0, 0));
    SpeedButton1 = MakePictureButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("バージョン情報"),
                                     QStringLiteral(":/pictures/miltoa.svg"), {293, 8}, 32);
    SpeedButton3 = MakePictureButton(this, QStringLiteral("SpeedButton3"), QStringLiteral("プリンタ設定"),
                                     QStringLiteral(":/pictures/printer.svg"), {293, 55}, 20);
    SpeedButton2 = MakePictureButton(this, QStringLiteral("SpeedButton2"), QStringLiteral("ヘルプ表示"),
                                     QStringLiteral(":/pictures/help.svg"), {293, 102}, 32);

    connect(Label1, &CommandLabel::clicked, this, &TfTitle::Label1Click);
    connect(Label2, &CommandLabel::clicked, this, &TfTitle::Label2Click);
    connect(Label3, &CommandLabel::clicked, this, &TfTitle::Label3Click);
    connect(Label4, &CommandLabel::clicked, this, &TfTitle::Label4Click);
    connect(Label5, &CommandLabel::clicked, this, &TfTitle::Label5Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TfTitle::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TfTitle::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TfTitle::SpeedButton3Click);

    FormCreate();
}

void TfTitle::FormCreate()
{
    LoadSettings();
    CurrentRow = 1;
    // Kept for FormShow to act on: the event loop may not be running yet, and an exit asked for
    // before it starts would be lost.
    Ready = RunSubjectEntry();
}

void TfTitle::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window is restored;
    // a show by the program itself, at start or after a trial, runs FormShow.
    if (!event->spontaneous())
        FormShow();
}

void TfTitle::FormShow()
{
    // Centred at the first show alone, so that the menu comes back after a trial where the user
    // left it.
    if (!m_placed) {
        m_placed = true;
        if (const QScreen *s = screen())
            move(CenteredOver(s->availableGeometry(), frameGeometry().size()));
    }
    // The zero timer lets the show finish and puts the close off until the event loop runs, where
    // the exit in FormClose takes effect.
    if (!Ready)
        QTimer::singleShot(0, this, &QWidget::close);
}

void TfTitle::closeEvent(QCloseEvent *event)
{
    // A second close event must not save and exit again.
    if (!m_closing) {
        m_closing = true;
        FormClose();
    }
    QWidget::closeEvent(event);
}

void TfTitle::FormClose()
{
    SaveSettings();
    // exit() rather than quit(): quit() would first ask every window to close.
    QCoreApplication::exit(0);
}

void TfTitle::Label1Click()
{
    // Hiding the last visible window does not end the program, as PrepareUi has switched that off.
    hide();
    fPicture = new TfPicture();
    fPicture->showTrialWindow();
}

void TfTitle::Label2Click()
{
    hide();
    fWave = new TfWave();
    fWave->showTrialWindow();
}

void TfTitle::Label3Click()
{
    // The table is cleared before the pupil is asked for, and the answer is not looked at: Ready
    // keeps its value from start.
    if (fTable)
        fTable->clearTable();
    RunSubjectEntry();
}

void TfTitle::Label4Click()
{
    PrintCommand(this);
}

void TfTitle::Label5Click()
{
    close();
}

void TfTitle::SpeedButton1Click()
{
    ShowAboutBox(this);
}

void TfTitle::SpeedButton2Click()
{
    // The help file is looked for beside the program under its name, so miltoa.exe gives
    // miltoa.chm.
    ShowChmHelp(this, ChangeFileExt(QCoreApplication::applicationFilePath(), QStringLiteral(".chm")));
}

void TfTitle::SpeedButton3Click()
{
    RunPrinterSetup(this);
}

void ComeToFront()
{
    QWidget *target = fTitle;
    // A modal dialog comes first because it blocks input to the other windows; after it a trial
    // window, as the menu is hidden while one runs.
    if (QWidget *modal = QApplication::activeModalWidget())
        target = modal;
    else if (fPicture)
        target = fPicture;
    else if (fWave)
        target = fWave;
    // With no target yet, or one that is hidden, the request is dropped.
    if (!target || !target->isVisible())
        return;
    // Clears the minimised flag alone, so a maximised or full-screen window keeps that state.
    if (target->isMinimized())
        target->setWindowState(target->windowState() & ~Qt::WindowMinimized);
    target->raise();
    target->activateWindow();
}
