// The program's own start-up and event loop on a Wayland compositor, driven
// from inside: "Generate Code", "Select All", "Copy" (read back with
// wl-paste), a maximise request on the settings window, then "Quit". The
// exit code is the program's: 0 when every step held.
#include "Unit2.h"
#include "gen.h"
#include "shell.h"
#include "tapplication.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace {

QPushButton *button(QWidget *form, const char *name) { return form->findChild<QPushButton *>(QLatin1String(name)); }

// Runs a command while the event loop goes on, so that this program can
// answer the compositor's requests for the clipboard's content.
QString commandOutput(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    const QDeadlineTimer deadline(10000);
    while (process.state() != QProcess::NotRunning && !deadline.hasExpired())
        QTest::qWait(20);
    if (process.state() != QProcess::NotRunning)
        process.kill();
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool check(bool holds, const char *what)
{
    std::printf("%s: %s\n", holds ? "ok" : "FAIL", what);
    std::fflush(stdout);
    return holds;
}

bool driveTheSession()
{
    if (!check(QGuiApplication::platformName() == QLatin1String("wayland"), "runs on the Wayland platform"))
        return false;
    if (!check(QTest::qWaitForWindowExposed(Form1), "the settings window is shown"))
        return false;

    button(Form1, "Button1")->click();
    if (!check(QTest::qWaitForWindowExposed(Form2), "Generate Code shows the output window"))
        return false;
    const QString snippet = Form2->findChild<QPlainTextEdit *>()->toPlainText();
    button(Form2, "Button1")->click();
    button(Form2, "Button2")->click();
    QTest::qWait(100);
    const QString pasted = commandOutput(QStringLiteral("wl-paste"), {QStringLiteral("--no-newline")});
    if (!check(pasted == snippet && snippet.count(QLatin1Char('\n')) == 11, "Copy puts the snippet on the clipboard"))
        return false;

    QWindow *settings = Form1->windowHandle();
    settings->setWindowStates(Qt::WindowMaximized); // what the title bar's button does
    QTest::qWait(500);
    Form1->update(); // a repaint commits the window's size to the compositor
    QTest::qWait(300);
    return check(settings->windowStates() == Qt::WindowNoState && Form1->size() == QSize(313, 271),
        "the settings window refuses to be maximised and keeps its size");
}

} // namespace

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    setUpApplication(application);
    QTimer::singleShot(0, [] {
        if (driveTheSession())
            button(Form1, "Button2")->click(); // "Quit": the exit code is the program's own
        else
            TApplication::instance()->exit(1);
    });
    return application.run();
}
