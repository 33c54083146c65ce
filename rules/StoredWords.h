#pragma once
// The words the program stores, never translated: a record written by an
// English copy is read by a Japanese copy and the other way round, so the
// writer and the reader of each take its words from here.

#include <QString>
#include <QStringList>

// The run records: "反応時間_<date>_<computer>.csv" in the results folder,
// which is "結果" in the roster folder unless one was chosen.
inline const QString RecordFilePrefix = QStringLiteral("反応時間_");
inline const QString RecordFileSuffix = QStringLiteral(".csv");
inline const QString DefaultResultsFolderName = QStringLiteral("結果");

// The records' column names, found by name when read.
inline const QString WhenHeading = QStringLiteral("日時");
inline const QString GradeHeading = QStringLiteral("学年");
inline const QString NumberHeading = QStringLiteral("番号");
inline const QString NameHeading = QStringLiteral("氏名");
inline const QString KindHeading = QStringLiteral("刺激");
inline const QString AverageHeading = QStringLiteral("平均(ms)");
inline const QString OutcomeHeading = QStringLiteral("結果");
inline const QString FalseStartsHeading = QStringLiteral("フライング回数");
inline const QString ComputerHeading = QStringLiteral("コンピューター");
inline const QString VersionHeading = QStringLiteral("バージョン");
inline const QString RunIdHeading = QStringLiteral("記録ID");
// "1回目(ms)" to "5回目(ms)".
inline QString TrialHeading(int trial)
{
    return QStringLiteral("%1回目(ms)").arg(trial);
}
// Trials under and over a bound: "100ms未満の回数", "1000msを超えた回数".
inline QString TooFastHeading(int ms)
{
    return QStringLiteral("%1ms未満の回数").arg(ms);
}
inline QString LapsesHeading(int ms)
{
    return QStringLiteral("%1msを超えた回数").arg(ms);
}

// The records' codes: the stimulus (a reader takes any text starting with
// one of the two) and whether the run was completed or given up.
inline const QString LightWord = QStringLiteral("光");
inline const QString SoundWord = QStringLiteral("音");
inline const QString CompletedWord = QStringLiteral("完了");
inline const QString GaveUpWord = QStringLiteral("リタイア");

// The class overview's CSV export: grade, number, name and false starts as
// in the records, then these.
inline const QString LightBestHeading = QStringLiteral("光 最速(ms)");
inline const QString LightFigureHeading = QStringLiteral("光 中央値(ms)");
inline const QString SoundBestHeading = QStringLiteral("音 最速(ms)");
inline const QString SoundFigureHeading = QStringLiteral("音 中央値(ms)");
inline const QString RunsHeading = QStringLiteral("回数");

// The grades offered for a pupil, written into the records as they stand
// (and shown so); a listed grade's roster file is named after it, the other
// grade has none.
inline const QStringList ListedGrades
    = {QStringLiteral("１年"), QStringLiteral("２年"), QStringLiteral("３年")};
inline const QString OtherGrade = QStringLiteral("その他");

// The settings file's section and keys.
inline const QString DirectorySection = QStringLiteral("Directory");
inline const QString RosterDirKey = QStringLiteral("名簿Dir");
inline const QString ResultsDirKey = QStringLiteral("結果Dir");
