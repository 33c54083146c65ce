#include "ClassOverviewWindow.h"

#include "common/Fonts.h"
#include "common/MessageBoxes.h"
#include "results/ResultsPrinter.h"
#include "rules/AppError.h"

#include <QBarCategoryAxis>
#include <QBoxPlotSeries>
#include <QBoxSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QScatterSeries>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <set>

namespace {

const QString AllGrades = QStringLiteral("すべて");

QTableWidgetItem *NumberItem(const std::optional<int> &value)
{
    auto *item = new QTableWidgetItem;
    if (value)
        item->setData(Qt::DisplayRole, *value); // sorts as a number
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

QString FigureText(const QString &kind, const std::optional<double> &mean,
                   const std::optional<double> &median, size_t pupils)
{
    if (!mean)
        return kind + QStringLiteral("：記録なし");
    return QStringLiteral("%1：平均 %2 ms・中央値 %3 ms（%4人）")
        .arg(kind, QString::number(*mean, 'f', 0), QString::number(*median, 'f', 0), QString::number(pupils));
}

// The file (or the folder itself) and why it could not be read.
QString UnreadableText(const UnreadableFile &file, const QString &folder)
{
    const QString where = file.fileName.isEmpty()
        ? ClassOverviewWindow::tr("結果フォルダー %1").arg(QDir::toNativeSeparators(folder))
        : file.fileName;
    QString reason;
    switch (file.failure) {
    case ReadFailure::Missing:
        reason = ClassOverviewWindow::tr("見つかりません");
        break;
    case ReadFailure::NotAFolder:
        reason = ClassOverviewWindow::tr("フォルダーではありません");
        break;
    case ReadFailure::NotRegularFile:
        reason = ClassOverviewWindow::tr("ふつうのファイルではありません");
        break;
    case ReadFailure::TooLarge:
        reason = ClassOverviewWindow::tr("%1 MB を超えているため読みませんでした")
                     .arg(ResultsFileMaxBytes / (1024 * 1024));
        break;
    case ReadFailure::NotPermitted:
        reason = ClassOverviewWindow::tr("読み取りが許可されていません");
        break;
    case ReadFailure::SystemError:
        reason = ClassOverviewWindow::tr("読み取れませんでした（%1）").arg(file.systemReason);
        break;
    }
    return ClassOverviewWindow::tr("%1：%2").arg(where, reason);
}

} // namespace

ClassOverviewWindow::ClassOverviewWindow(const QString &resultsFolder, ResultsPrinter &printer,
                                         MessageBoxes &messages, QWidget *parent)
    : QDialog(parent)
    , m_folder(resultsFolder)
    , m_printer(printer)
    , m_messages(messages)
{
    setObjectName(QStringLiteral("classOverview"));
    setWindowTitle(QStringLiteral("クラスの結果"));
    setFont(UiFont(FontGothicP, 13));
    resize(900, 640);

    m_read = ReadResultsFolder(m_folder);
    QDate first = QDate::currentDate(), last = QDate::currentDate();
    std::set<QString> grades;
    for (const RecordedRun &run : m_read.runs) {
        first = std::min(first, run.when.date());
        last = std::max(last, run.when.date());
        grades.insert(run.gradeText);
    }

    fromDate = new QDateEdit(first, this);
    toDate = new QDateEdit(last, this);
    for (QDateEdit *edit : {fromDate, toDate}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    }
    fromDate->setAccessibleName(QStringLiteral("期間の始め"));
    toDate->setAccessibleName(QStringLiteral("期間の終わり"));
    gradeBox = new QComboBox(this);
    gradeBox->setAccessibleName(QStringLiteral("学年"));
    gradeBox->addItem(AllGrades);
    for (const QString &grade : grades)
        gradeBox->addItem(grade);

    pupilTable = new QTableWidget(0, 8, this);
    pupilTable->setObjectName(QStringLiteral("pupilTable"));
    pupilTable->setAccessibleName(QStringLiteral("児童・生徒ごとの結果"));
    pupilTable->setHorizontalHeaderLabels({QStringLiteral("番号"), QStringLiteral("氏名"),
                                           QStringLiteral("光 最速"), QStringLiteral("光 平均"),
                                           QStringLiteral("音 最速"), QStringLiteral("音 平均"),
                                           QStringLiteral("回数"), QStringLiteral("フライング")});
    pupilTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pupilTable->verticalHeader()->hide();
    pupilTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    auto *chart = new QChart;
    chart->setTitle(QStringLiteral("光と音の平均反応時間（ms）"));
    chart->legend()->setVisible(false);
    chartView = new QChartView(chart, this);
    chartView->setRenderHint(QPainter::Antialiasing);
    chartView->setMinimumWidth(320);

    figuresLabel = new QLabel(this);
    figuresLabel->setObjectName(QStringLiteral("figures"));
    unreadableList = new QListWidget(this);
    unreadableList->setObjectName(QStringLiteral("unreadable"));
    unreadableList->setAccessibleName(tr("読めなかったファイル"));
    for (const UnreadableFile &file : m_read.unreadableFiles)
        unreadableList->addItem(UnreadableText(file, m_folder));
    // At most four rows high; more scroll.
    if (unreadableList->count() > 0)
        unreadableList->setMaximumHeight(unreadableList->sizeHintForRow(0)
                                             * std::min(unreadableList->count(), 4)
                                         + 2 * unreadableList->frameWidth());
    unreadableList->setVisible(unreadableList->count() > 0);
    exportButton = new QPushButton(QStringLiteral("CSVに書き出す"), this);
    printButton = new QPushButton(QStringLiteral("印刷"), this);
    auto *closeButton = new QPushButton(QStringLiteral("閉じる"), this);

    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("期間"), this));
    filters->addWidget(fromDate);
    filters->addWidget(new QLabel(QStringLiteral("〜"), this));
    filters->addWidget(toDate);
    filters->addSpacing(16);
    filters->addWidget(new QLabel(QStringLiteral("学年"), this));
    filters->addWidget(gradeBox);
    filters->addStretch();
    auto *middle = new QHBoxLayout;
    middle->addWidget(pupilTable, 3);
    middle->addWidget(chartView, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(figuresLabel, 1);
    buttons->addWidget(exportButton);
    buttons->addWidget(printButton);
    buttons->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addLayout(middle, 1);
    layout->addWidget(unreadableList);
    layout->addLayout(buttons);

    connect(fromDate, &QDateEdit::dateChanged, this, &ClassOverviewWindow::refresh);
    connect(toDate, &QDateEdit::dateChanged, this, &ClassOverviewWindow::refresh);
    connect(gradeBox, &QComboBox::currentTextChanged, this, &ClassOverviewWindow::refresh);
    connect(exportButton, &QPushButton::clicked, this, &ClassOverviewWindow::exportTable);
    connect(printButton, &QPushButton::clicked, this, &ClassOverviewWindow::printOverview);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    refresh();
}

void ClassOverviewWindow::refresh()
{
    const QString grade = gradeBox->currentText() == AllGrades ? QString() : gradeBox->currentText();
    m_pupils = SummarisePupils(m_read.runs, {fromDate->date(), toDate->date(), grade});

    pupilTable->setSortingEnabled(false);
    pupilTable->setRowCount(int(m_pupils.size()));
    for (int row = 0; row < int(m_pupils.size()); ++row) {
        const PupilSummary &pupil = m_pupils[size_t(row)];
        pupilTable->setItem(row, 0,
                            NumberItem(pupil.studentNo ? std::optional<int>(pupil.studentNo) : std::nullopt));
        pupilTable->setItem(row, 1, new QTableWidgetItem(pupil.name));
        pupilTable->setItem(row, 2, NumberItem(pupil.lightBest));
        pupilTable->setItem(row, 3, NumberItem(pupil.lightFigure));
        pupilTable->setItem(row, 4, NumberItem(pupil.soundBest));
        pupilTable->setItem(row, 5, NumberItem(pupil.soundFigure));
        pupilTable->setItem(row, 6, NumberItem(pupil.runs));
        pupilTable->setItem(row, 7, NumberItem(pupil.falseStarts));
    }
    pupilTable->setSortingEnabled(true);

    const ClassFigures figures = FiguresOf(m_pupils);
    QChart *chart = chartView->chart();
    chart->removeAllSeries();
    // Removed axes are the caller's to delete; removed series are deleted.
    for (QAbstractAxis *axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    auto *boxes = new QBoxPlotSeries;
    auto *means = new QScatterSeries;
    means->setName(QStringLiteral("平均"));
    means->setMarkerSize(10);
    double highest = 0;
    int position = 0;
    for (const auto &[name, values, mean] :
         {std::tuple{QStringLiteral("光"), figures.lightFigures, figures.lightMean},
          std::tuple{QStringLiteral("音"), figures.soundFigures, figures.soundMean}}) {
        auto *set = new QBoxSet(name);
        if (const auto box = BoxOf(values)) {
            set->setValue(QBoxSet::LowerExtreme, box->lowWhisker);
            set->setValue(QBoxSet::LowerQuartile, box->lowerQuartile);
            set->setValue(QBoxSet::Median, box->median);
            set->setValue(QBoxSet::UpperQuartile, box->upperQuartile);
            set->setValue(QBoxSet::UpperExtreme, box->highWhisker);
            highest = std::max(highest, box->highWhisker);
        }
        set->setBrush(position == 0 ? QColor(255, 216, 0) : QColor(160, 64, 192));
        boxes->append(set);
        if (mean)
            means->append(position, *mean);
        ++position;
    }
    chart->addSeries(boxes);
    chart->addSeries(means);
    auto *kinds = new QBarCategoryAxis;
    kinds->append({QStringLiteral("光"), QStringLiteral("音")});
    auto *times = new QValueAxis;
    times->setRange(0, highest > 0 ? highest * 1.1 : 1000);
    times->applyNiceNumbers();
    times->setLabelFormat(QStringLiteral("%d"));
    // The boxes stand at 0 and 1 on a hidden axis of the same span, where the
    // means are marked.
    auto *places = new QValueAxis;
    places->setRange(-0.5, 1.5);
    places->setVisible(false);
    chart->addAxis(kinds, Qt::AlignBottom);
    chart->addAxis(places, Qt::AlignBottom);
    chart->addAxis(times, Qt::AlignLeft);
    boxes->attachAxis(kinds);
    boxes->attachAxis(times);
    means->attachAxis(places);
    means->attachAxis(times);

    QString text = FigureText(QStringLiteral("光"), figures.lightMean, figures.lightMedian,
                              figures.lightFigures.size())
        + QStringLiteral("　　")
        + FigureText(QStringLiteral("音"), figures.soundMean, figures.soundMedian,
                     figures.soundFigures.size());
    if (m_read.skippedLines > 0 || !m_read.unreadableFiles.empty())
        text += tr("\n読み飛ばした行 %1、読めなかったファイル %2")
                    .arg(m_read.skippedLines)
                    .arg(m_read.unreadableFiles.size());
    figuresLabel->setText(text);
}

bool ClassOverviewWindow::exportTo(const QString &path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + PupilsCsv(m_pupils).toUtf8();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void ClassOverviewWindow::exportTable()
{
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("CSVに書き出す"), QDir(m_folder).filePath(QStringLiteral("クラスの結果.csv")),
        QStringLiteral("CSV (*.csv)"));
    if (path.isEmpty())
        return;
    if (!exportTo(path))
        m_messages.showError(QStringLiteral("%1 に書き出せませんでした").arg(QDir::toNativeSeparators(path)),
                             this);
}

void ClassOverviewWindow::printOverview()
{
    try {
        m_printer.setPortrait();
        QPrinter &device = m_printer.printer();
        device.setDocName(QStringLiteral("ミルトア-クラスの結果"));
        QPainter painter;
        if (!device.isValid() || !painter.begin(&device))
            throw AppError(InvalidPrinterMessage);
        // The table above, the chart below, on one page.
        const QRect page = painter.viewport();
        const int half = page.height() / 2;
        const double tableScale = std::min(1.0 * page.width() / std::max(1, pupilTable->width()),
                                           1.0 * half / std::max(1, pupilTable->height()));
        painter.save();
        painter.scale(tableScale, tableScale);
        pupilTable->render(&painter, QPoint(0, 0), QRegion(), QWidget::DrawChildren);
        painter.restore();
        chartView->render(&painter, QRectF(0, half, page.width(), half));
        painter.end();
    } catch (const AppError &error) {
        m_messages.showError(error.message(), this);
    }
}
