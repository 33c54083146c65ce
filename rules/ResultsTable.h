#pragma once
// The results table's rules: its titles, the row each run opens, clearing
// it, the window's sizes and its caption.

#include "rules/ResultsModel.h"

#include <QStringList>

#include <cstdint>
#include <optional>

// The grid's column titles as written; the window shows them translated
// ("TableRules" is the context the translation files the table's texts under).
inline const QStringList TableTitles = {
    QStringLiteral(QT_TRANSLATE_NOOP("TableRules", "刺  激")),
    QStringLiteral(QT_TRANSLATE_NOOP("TableRules", "１")),
    QStringLiteral(QT_TRANSLATE_NOOP("TableRules", "２")),
    QStringLiteral(QT_TRANSLATE_NOOP("TableRules", "３")),
    QStringLiteral(QT_TRANSLATE_NOOP("TableRules", "４")),
    QStringLiteral(QT_TRANSLATE_NOOP("TableRules", "５")),
    QStringLiteral(QT_TRANSLATE_NOOP("TableRules", "平均")),
};
// The titles in the language of the texts.
QStringList ShownTableTitles();
void SetTitles(ResultsModel &grid, const QStringList &titles, int highestColumn);

// What the window has to do after a table operation.
struct TableChange {
    bool show = false;
    std::optional<int> clientHeight;
};

// Opens the row of a new run and writes its stimulus into column 0.
TableChange OpenRunRow(ResultsModel &grid, std::int32_t &currentRow, bool tableShown,
                       const QString &stimulus);
// Back to the titles and one empty row.
TableChange ClearTable(ResultsModel &grid, std::int32_t &currentRow);

int TableClientWidth();
int CreationClientHeight();
QString TableCaption(const QString &studentName);
