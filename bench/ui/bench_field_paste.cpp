// The address field alone, in process: a paste of a large address from the
// clipboard with the repaint after it, then Home and a typed key at the
// start, End and a typed key at the end, each with its repaint, for a plain
// address and for a `data:` address of base64. Run under an X server
// (tests/on_xvfb.sh).
// Environment: SIZES (KiB, default "64 2048 16384"), ROUNDS (3), KINDS
// ("plain base64").
#include "median.h"
#include "tedit.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTest>

#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

double millisecondsOf(const std::function<void()> &step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    return double(timer.nsecsElapsed()) / 1e6;
}

QString plainAddress(qsizetype size)
{
    QString url = QStringLiteral("http://www.example.com/");
    url.resize(size - 5, QLatin1Char('a'));
    return url + QStringLiteral(".html");
}

// Base64 of a fixed pseudo-random sequence, wrapped in a `data:` address.
QString base64Address(qsizetype size)
{
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    QString url = QStringLiteral("data:image/png;base64,");
    url.reserve(size);
    quint32 state = 12345;
    while (url.size() < size) {
        state = state * 1664525u + 1013904223u;
        url += QLatin1Char(digits[state >> 26]);
    }
    return url;
}

void press(QWidget *widget, Qt::Key key, const QString &text = {})
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &event);
    widget->repaint();
}

struct Round {
    double paste, home, typedAtStart, end, typedAtEnd;
};

Round measureRound(TEdit &edit, const QString &address)
{
    Round round{};
    edit.clear();
    edit.repaint();
    QGuiApplication::clipboard()->setText(address);
    QCoreApplication::processEvents();
    round.paste = millisecondsOf([&] {
        edit.paste();
        edit.repaint();
    });
    round.home = millisecondsOf([&] { press(&edit, Qt::Key_Home); });
    round.typedAtStart = millisecondsOf([&] { press(&edit, Qt::Key_B, QStringLiteral("b")); });
    round.end = millisecondsOf([&] { press(&edit, Qt::Key_End); });
    round.typedAtEnd = millisecondsOf([&] { press(&edit, Qt::Key_B, QStringLiteral("b")); });
    return round;
}

void measure(TEdit &edit, const char *kind, const QString &address, int rounds)
{
    std::vector<Round> all;
    for (int i = 0; i < rounds; ++i)
        all.push_back(measureRound(edit, address));
    const auto medianOf = [&](double Round::*field) {
        std::vector<double> values;
        for (const Round &round : all)
            values.push_back(round.*field);
        return median(values);
    };
    std::printf("%8lld KiB %-6s paste + repaint %8.1f ms | Home %5.2f ms, key %5.2f ms | End %5.2f ms, key %5.2f ms\n",
        static_cast<long long>(address.size() >> 10), kind, medianOf(&Round::paste), medianOf(&Round::home),
        medianOf(&Round::typedAtStart), medianOf(&Round::end), medianOf(&Round::typedAtEnd));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    TEdit edit;
    edit.setMaxLength(INT_MAX);
    edit.resize(400, edit.sizeHint().height());
    edit.show();
    if (!QTest::qWaitForWindowExposed(&edit))
        return 1;
    edit.setFocus();
    const int rounds = qEnvironmentVariableIntValue("ROUNDS") > 0 ? qEnvironmentVariableIntValue("ROUNDS") : 3;
    const QByteArray sizes = qEnvironmentVariableIsSet("SIZES") ? qgetenv("SIZES") : QByteArray("64 2048 16384");
    std::istringstream list(sizes.toStdString());
    const QByteArray kinds = qEnvironmentVariableIsSet("KINDS") ? qgetenv("KINDS") : QByteArray("plain base64");
    for (long long kib = 0; list >> kib;) {
        if (kinds.contains("plain"))
            measure(edit, "plain", plainAddress(qsizetype(kib) << 10), rounds);
        if (kinds.contains("base64"))
            measure(edit, "base64", base64Address(qsizetype(kib) << 10), rounds);
    }
    return 0;
}
