// Generate with a large address, from the click to the output window shown
// with its text, then "Select All", "Copy" and another program's paste; and,
// in the same run, the floor: a bare QPlainTextEdit given the same text.
// Run under an X server (tests/on_xvfb.sh): the paste goes through the real clipboard.
// The first round at each size runs on fresh memory and is printed apart;
// the figures after it are medians of the rounds that follow.
#include "Unit2.h"
#include "form_control.h"
#include "gen.h"
#include "median.h"
#include "shell.h"
#include "tapplication.h"

#include "tedit.h"
#include <QClipboard>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

double secondsOf(const std::function<void()> &step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

// Lets the window system catch up: pending events, then a synchronous paint.
void settle(QWidget *window)
{
    QCoreApplication::processEvents();
    window->repaint();
    QCoreApplication::processEvents();
}

QString largeAddress(qsizetype size)
{
    QString url = QStringLiteral("http://www.example.com/");
    url.resize(size, QLatin1Char('a'));
    return url;
}

// Another program reads the clipboard while this one serves it.
qsizetype pastedByXclip()
{
    QProcess xclip;
    xclip.start(
        QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
    QByteArray pasted;
    while (xclip.state() != QProcess::NotRunning || xclip.bytesAvailable() > 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        xclip.waitForReadyRead(1);
        pasted += xclip.readAllStandardOutput();
    }
    return pasted.size();
}

struct Round {
    double pasteIntoEdit, generate, floor, selectAndCopy, otherProgramPaste;
    qsizetype pastedBytes;
};

Round measureRound(const QString &address)
{
    Round round{};
    auto *edit1 = control<TEdit>(Form1, "Edit1");
    edit1->clear();
    QGuiApplication::clipboard()->setText(address);
    round.pasteIntoEdit = secondsOf([&] {
        edit1->setFocus();
        edit1->paste();
        settle(Form1);
    });

    Form2->hide();
    round.generate = secondsOf([&] {
        control<QPushButton>(Form1, "Button1")->click();
        settle(Form2);
    });
    round.selectAndCopy = secondsOf([&] {
        control<QPushButton>(Form2, "Button1")->click();
        control<QPushButton>(Form2, "Button2")->click();
        QCoreApplication::processEvents();
    });
    round.otherProgramPaste = secondsOf([&] { round.pastedBytes = pastedByXclip(); });

    const QString text = control<QPlainTextEdit>(Form2, "Memo1")->toPlainText();
    QPlainTextEdit floor;
    floor.setWordWrapMode(QTextOption::WordWrap);
    floor.resize(609, 289);
    floor.show();
    QCoreApplication::processEvents();
    round.floor = secondsOf([&] {
        floor.setPlainText(text);
        settle(&floor);
    });
    return round;
}

void print(const char *label, qsizetype size, const Round &r)
{
    std::printf("%5lld MiB %-6s paste into Edit1 %6.3f s | generate to shown %6.3f s, floor %6.3f s, ratio %.2f"
                " | select all + copy %6.3f s | xclip paste %6.3f s of %lld bytes\n",
        static_cast<long long>(size >> 20), label, r.pasteIntoEdit, r.generate, r.floor, r.generate / r.floor,
        r.selectAndCopy, r.otherProgramPaste, static_cast<long long>(r.pastedBytes));
    std::fflush(stdout);
}

Round measure(qsizetype size, int rounds)
{
    const QString address = largeAddress(size);
    print("cold", size, measureRound(address));
    std::vector<Round> all;
    for (int i = 0; i < rounds; ++i)
        all.push_back(measureRound(address));
    auto medianOf = [&](double Round::*field) {
        std::vector<double> values;
        for (const Round &r : all)
            values.push_back(r.*field);
        return median(values);
    };
    const Round typical{medianOf(&Round::pasteIntoEdit), medianOf(&Round::generate), medianOf(&Round::floor),
        medianOf(&Round::selectAndCopy), medianOf(&Round::otherProgramPaste), all.back().pastedBytes};
    print("median", size, typical);
    return typical;
}

} // namespace

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    setUpApplication(application);
    Form1->show();
    if (!QTest::qWaitForWindowExposed(Form1))
        return 1;
    const int rounds = qEnvironmentVariableIntValue("ROUNDS") > 0 ? qEnvironmentVariableIntValue("ROUNDS") : 3;
    const Round small = measure(qsizetype(1) << 20, rounds);
    const Round large = measure(qsizetype(16) << 20, rounds);
    std::printf("16 MiB / 1 MiB generate time: %.1f\n", large.generate / small.generate);
    return 0;
}
