#pragma once
// Who is measured, as the subject entry dialog last confirmed it.

#include <QString>

#include <cstdint>

struct Subject {
    // The grade box's text: normally "１年" .. "３年" or "その他", or typed.
    QString gradeText;
    // Class * 100 + number when the number field was shown, else 0.
    std::int32_t studentNo = 0;
    QString studentName;
};

// Who is measured in one line: grade, number (when there is one) and name.
QString SubjectLine(const Subject &subject);
