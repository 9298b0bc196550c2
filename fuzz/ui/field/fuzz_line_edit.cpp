// Replays the fuzzer's bytes as steps into Qt's line edit and the address
// field side by side and compares them after each step; a difference that
// is not a known one is shortened to its shortest run, printed as a row of
// the table test, and aborts. FIELD_DIFF_EXCUSE=intended excuses only the
// intended differences, so that the faults awaiting a mend show as well.
// FIELD_DIFF_KEEP_GOING=1 prints each difference and goes on, for a bounded
// run that lists what it finds (the fixed-seed test in the suite is the
// gate); a crash or a sanitizer's report still ends it.
#include "fieldpair.h"
#include "fieldreplay.h"
#include "minimiser.h"
#include "stepdecoder.h"

#include <QApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QApplication *application = nullptr;

bool keepGoing() { return qEnvironmentVariableIntValue("FIELD_DIFF_KEEP_GOING") != 0; }

} // namespace

// The fields need an application: on X11 where there is a display, so that
// keys are bound and the primary selection works as on a Linux desktop,
// else on Qt's offscreen platform, which binds keys as Windows does.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");
    static int argc = 1;
    static char name[] = "fuzz_line_edit";
    static char *argv[] = {name, nullptr};
    application = new QApplication(argc, argv);
    FieldPair::quietenInvalidSelectionWarnings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const FieldSteps steps = StepDecoder(data, size, FieldPair::fieldSize.width()).steps(40);
    const ReplayOutcome outcome = replayed(steps, excusingAsAsked());
    if (outcome.differsUnexplained()) {
        const FieldSteps shortest = minimised(steps, excusingAsAsked());
        const ReplayOutcome again = replayed(shortest, excusingAsAsked());
        const Difference &difference = again.difference ? *again.difference : *outcome.difference;
        std::fprintf(stderr, "The field differs from Qt's line edit in %s: Qt %s, field %s\n%s\n",
            qPrintable(difference.what), qPrintable(difference.qt), qPrintable(difference.ours),
            qPrintable(tableRow(shortest, difference)));
        if (!keepGoing())
            std::abort();
    }
    QCoreApplication::processEvents();
    return 0;
}
