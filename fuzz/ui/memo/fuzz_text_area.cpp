// Replays the fuzzer's bytes as steps into Qt's text area and the output
// window's text area side by side and compares them after each step; a
// difference that is not a known one is shortened (in fewer replays than
// the suite's, the sanitizers being slow) to its shortest run,
// printed as a row of the table test, and aborts. MEMO_DIFF_KEEP_GOING=1
// prints each difference and goes on, for a bounded run that lists what it
// finds (the fixed-seed test in the suite is the gate); a crash or a
// sanitizer's report still ends it.
#include "memominimiser.h"
#include "memoreplay.h"
#include "memostepdecoder.h"

#include <QApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QApplication *application = nullptr;

bool keepGoing() { return qEnvironmentVariableIntValue("MEMO_DIFF_KEEP_GOING") != 0; }

} // namespace

// The text areas need an application: on X11 where there is a display, so
// that keys are bound and the primary selection works as on a Linux
// desktop, else on Qt's offscreen platform, which binds keys as Windows does.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");
    static int argc = 1;
    static char name[] = "fuzz_text_area";
    static char *argv[] = {name, nullptr};
    application = new QApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const MemoSteps steps = MemoStepDecoder(data, size, MemoStepDecoder::Lines::Either).steps(30);
    const MemoReplayOutcome outcome = replayedMemo(steps);
    if (outcome.differsUnexplained()) {
        const MemoSteps shortest = minimisedMemoRun(steps, 150);
        const MemoReplayOutcome again = replayedMemo(shortest);
        const Difference &difference = again.difference ? *again.difference : *outcome.difference;
        std::fprintf(stderr, "The text area differs from Qt's in %s: Qt %s, ours %s\n%s\n", qPrintable(difference.what),
            qPrintable(difference.qt), qPrintable(difference.ours),
            qPrintable(memoTableRow(again.difference ? shortest : steps, difference)));
        if (!keepGoing())
            std::abort();
    }
    QCoreApplication::processEvents();
    return 0;
}
