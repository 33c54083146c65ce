#pragma once
// The title menu: the program's main window. How the pieces meet:
//  - main() anchors the clock, keeps to one copy, creates fTitle (whose
//    creation loads the settings and asks for the pupil) and then fTable.
//  - "光の刺激"/"音の刺激" hide the menu and open a trial window (TfPicture,
//    TfWave) that runs a RunProtocol, writes into fTable and shows the menu
//    again when it closes.
//  - "表の初期化" clears fTable and asks for a new pupil; "反応結果の印刷"
//    prints fTable; closing the menu saves the settings and ends the program.

#include "common/CommandLabel.h"

#include <QPointer>
#include <QWidget>

class QToolButton;

class TfTitle : public QWidget
{
    Q_OBJECT
public:
    explicit TfTitle(QWidget *parent = nullptr);

    CommandLabel *Label1 = nullptr;
    CommandLabel *Label2 = nullptr;
    CommandLabel *Label3 = nullptr;
    CommandLabel *Label4 = nullptr;
    CommandLabel *Label5 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QToolButton *SpeedButton3 = nullptr;
    bool Ready = false;

    void Label1Click();
    void Label2Click();
    void Label3Click();
    void Label4Click();
    void Label5Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void FormClose();
    bool m_closing = false;
    bool m_placed = false;
};

extern QPointer<TfTitle> fTitle;

// A later start asked this copy to come to the front: the open dialog, the
// trial window while one runs, else the title window, restored if minimised.
void ComeToFront();
