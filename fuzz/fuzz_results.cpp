// Fuzzes the results reader: any bytes as a results file, then the class
// figures over what it read.

#include "rules/ClassOverview.h"
#include "rules/ResultsReader.h"

#include <cstdint>
#include <cstdlib>

// Aborting is how a broken rule is reported: the fuzzer keeps the input that led to it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const ResultsRead read = ParseResultsFile(bytes);
    // A run cannot come from less than one byte, so there are no more runs than bytes.
    if (read.skippedLines < 0 || read.runs.size() > size)
        std::abort();
    for (const RecordedRun &run : read.runs) {
        if (!run.when.isValid() || run.studentNo < 0 || run.falseStarts < 0)
            std::abort();
        for (const std::optional<int> &time : run.times)
            if (time && *time < 0)
                std::abort();
    }
    const std::vector<PupilSummary> pupils = SummarisePupils(read.runs, {});
    const ClassFigures figures = FiguresOf(pupils);
    // A pupil adds at most one figure for light and one for sound, so neither list may outgrow the
    // pupils.
    if (figures.lightFigures.size() > pupils.size() || figures.soundFigures.size() > pupils.size())
        std::abort();
    return 0;
}
