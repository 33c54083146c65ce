#include "Subject.h"

#include <QCoreApplication>

QString SubjectLine(const Subject &subject)
{
    // The number as the pupil typed its four digits.
    if (subject.studentNo == 0)
        return QCoreApplication::translate("Subject", "%1　%2").arg(subject.gradeText, subject.studentName);
    return QCoreApplication::translate("Subject", "%1　%2　%3")
        .arg(subject.gradeText, QStringLiteral("%1").arg(subject.studentNo, 4, 10, QLatin1Char('0')),
             subject.studentName);
}
