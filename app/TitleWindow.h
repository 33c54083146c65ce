#pragma once
// The title menu: the program's main window. How the pieces meet:
//  - main() owns the Session (clock, pupil, roster folder, results, current
//    run), the sound output, the display timing and the message boxes, and
//    creates this window, whose creation loads the settings, asks for the
//    pupil and then creates the results table window that it owns.
//  - "光の刺激"/"音の刺激" hide the menu and open a trial window that runs a
//    RunProtocol over the session and the display timing, writes into the
//    table and shows the menu again when it closes.
//  - every run that ends goes into the local journal (RunJournal) at once;
//    the delivery (RunDelivery, on a thread of its own that main() owns)
//    brings it to the results folder and reports back; the window shows
//    the runs still waiting and tells the teacher once of a failure.
//  - no box opens while a trial window is open: the window's boxes
//    (HeldMessageBoxes, which main() owns) wait until the menu is back.
//  - the menu always says who is measured: the runs are recorded under
//    that pupil.
//  - the roster and results folders may lie on a share that hangs: the
//    dialogs ask them through FolderCalls, off the window thread, and say
//    when one does not answer.
//  - "表の初期化" clears the table and asks for a new pupil; "反応結果の印刷"
//    prints the results on the window's printer; a folder chosen is saved
//    in the settings at once; closing the menu ends the program.

#include "app/UiLanguage.h"
#include "results/ResultsPrinter.h"
#include "rules/FolderCalls.h"
#include "rules/RunDelivery.h"
#include "rules/RunJournal.h"
#include "rules/RunRecorder.h"
#include "rules/SettingsLocation.h"
#include "trials/TrialWindow.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class CommandLabel;
class DisplayTiming;
class HeldMessageBoxes;
class QLabel;
class QToolButton;
class ResultsTableWindow;
class Session;
class SoundCues;

class TitleWindow : public QWidget, public RunRecorder
{
    Q_OBJECT
public:
    // display: the platform's timing, handed to each trial window and said in
    // the About box; settings: where the folders are remembered; journal and
    // delivery: where the runs go.
    TitleWindow(Session &session, HeldMessageBoxes &messages, SoundCues &sound, DisplayTiming &display,
                const SettingsLocation &settings, const RunJournal &journal, RunDelivery &delivery,
                QWidget *parent = nullptr);
    ~TitleWindow() override;

    CommandLabel *lightRunLink = nullptr;
    CommandLabel *soundRunLink = nullptr;
    CommandLabel *clearResultsLink = nullptr;
    CommandLabel *printResultsLink = nullptr;
    CommandLabel *quitLink = nullptr;
    QToolButton *aboutButton = nullptr;
    QToolButton *helpButton = nullptr;
    QToolButton *printerSetupButton = nullptr;
    QToolButton *resultsFolderButton = nullptr;
    QToolButton *classResultsButton = nullptr;
    // "未送信の記録：３件" while runs wait for the results folder; hidden otherwise.
    QLabel *pendingRunsLabel = nullptr;
    // Who is measured: the pupil the next run is recorded under.
    QLabel *subjectLabel = nullptr;

    // The pupil was confirmed at start; otherwise the window closes itself
    // as soon as it is shown.
    bool subjectConfirmed() const { return m_subjectConfirmed; }
    ResultsTableWindow &resultsTable() { return *m_table; }
    ResultsPrinter &printer() { return m_printer; }
    // The open trial window, if any.
    TrialWindow *trialWindow() const { return m_trial; }

    void startLightRun();
    void startSoundRun();
    void clearResults();
    void printResults();
    void showAbout();
    // The help page in the program's language.
    void showHelp();
    void setHelpLanguage(UiLanguage language) { m_helpLanguage = language; }
    void setUpPrinter();
    void chooseResultsFolder();
    void showClassResults();
    // RunRecorder: every run that ends is kept in the journal and handed to
    // the delivery.
    void recordRun(const RunOutcome &outcome) override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void makeMenu();
    bool askForSubject();
    void openTrial(TrialWindow *trial);
    // The trial window closed: the menu again, then what waited to be said.
    void trialClosed();
    void showSubject();
    // Saves both folders in the settings file; a failure is said.
    void saveSettings();
    // Tells the delivery the results folder, which also delivers what waits.
    void deliverRuns();
    void showDeliveryStatus(const DeliveryStatus &status);
    // The delivery has not answered since a run was recorded: it hangs in
    // the results folder, and the runs it has not taken are counted here.
    void showDeliveryHanging(int statusesBefore);
    void showPendingRuns(int count, const QString &folder, const QString &reason);
    QString storageErrorText(const StorageError &error) const;

    Session &m_session;
    HeldMessageBoxes &m_messages;
    SoundCues &m_sound;
    DisplayTiming &m_display;
    SettingsLocation m_settings;
    const RunJournal &m_journal;
    RunDelivery &m_delivery;
    FolderCalls m_folderCalls;
    ResultsPrinter m_printer;
    std::unique_ptr<ResultsTableWindow> m_table;
    QPointer<TrialWindow> m_trial;
    bool m_subjectConfirmed = false;
    bool m_journalFailureShown = false;
    int m_pendingRuns = 0;
    int m_statusesSeen = 0;
    int m_statusesAtRun = -1; // the statuses seen when the last run was recorded
    QString m_deliveryFolder;
    bool m_hangTold = false; // the folder's silence was said, and it has not answered well since
    bool m_closing = false;
    bool m_placed = false;
    UiLanguage m_helpLanguage = UiLanguage::Japanese;
};

// A later start asked this copy to come to the front: the open dialog (the
// subject entry at start, before the title window exists), the trial window
// while one runs, else the title window, restored if minimised.
void ComeToFront(TitleWindow *title, const QString &activationToken);
