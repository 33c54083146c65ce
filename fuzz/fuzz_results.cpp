// Fuzzes the results reader: any bytes as a results file, with where each
// run's record lies, then the class figures over what it read; and the same
// bytes as one record given to the journal.

#include "rules/ClassOverview.h"
#include "rules/ResultsReader.h"
#include "rules/RunJournal.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    std::vector<RecordPlace> places;
    const ResultsRead read = ParseResultsFile(bytes, &places);
    if (read.skippedLines < 0 || read.runs.size() > size || places.size() != read.runs.size())
        std::abort();
    qint64 after = 0;
    for (const RecordPlace &place : places) {
        // In order, apart, each ending at a line's end or the bytes' end.
        if (place.begin < after || place.end <= place.begin || place.end > bytes.size()
            || (place.end < bytes.size() && bytes[place.end - 1] != '\n'))
            std::abort();
        after = place.end;
    }
    for (const RecordedRun &run : read.runs) {
        if (!run.when.isValid() || run.studentNo < 0 || run.falseStarts < 0)
            std::abort();
        for (const std::optional<int> &time : run.times)
            if (time && *time < 0)
                std::abort();
    }
    const std::vector<PupilSummary> pupils = SummarisePupils(read.runs, {});
    const ClassFigures figures = FiguresOf(pupils);
    if (figures.lightFigures.size() > pupils.size() || figures.soundFigures.size() > pupils.size())
        std::abort();
    // A journal entry is the whole record it was given, or none.
    if (const auto entry = JournalEntryOf(bytes, 7); entry
        && (entry->line != bytes || entry->end != 7 || !entry->date.isValid() || entry->runId.isEmpty()
            || !bytes.endsWith("\r\n")))
        std::abort();
    return 0;
}
