#pragma once

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <algorithm>

// Pictures of a control of ours beside those of the Qt widget it stands in
// for, on Qt's offscreen platform (or Qt's windows platform under Wine).

// Shown without taking the activation, so that two widgets shown one after
// the other are compared in the same colour group and focus: a window shown
// later may or may not have taken the activation from one shown before by
// the time each is grabbed, as the platform delivers it, and one activated
// from a window that held the focus gets none.
inline void showInactive(QWidget &widget)
{
    widget.setAttribute(Qt::WA_ShowWithoutActivating);
    widget.show();
}

// What a widget shows. Under Windows' style on Wine, Qt draws the outermost
// rows of a line edit's or text area's frame from the system theme
// differently from one paint to the next, the same widget grabbed twice in
// a row: there those two rows are left out, blanked alike.
inline QImage grabbed(QWidget &widget)
{
    QImage image = widget.grab().toImage();
#ifdef Q_OS_WIN
    for (const int row : {0, int(image.height()) - 1})
        if (row >= 0)
            std::fill_n(reinterpret_cast<QRgb *>(image.scanLine(row)), image.width(), qRgb(255, 0, 255));
#endif
    return image;
}

inline QImage picture(QWidget &edit)
{
    if (!QTest::qWaitForWindowExposed(&edit))
        return {};
    return grabbed(edit);
}

// With VELMORA_TEST_PICTURES naming a folder, a picture that differs from
// Qt's is kept there beside Qt's, named after the test, its row and what
// it shows, to be looked at.
inline void keepIfDiffering(const QImage &ours, const QImage &qt, const char *what = "")
{
    const QString folder = qEnvironmentVariable("VELMORA_TEST_PICTURES");
    if (folder.isEmpty() || ours == qt)
        return;
    QString name = QStringLiteral("%1-%2-%3")
                       .arg(QString::fromLatin1(QTest::currentTestFunction()),
                           QString::fromUtf8(QTest::currentDataTag()), QString::fromLatin1(what));
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]+")), QStringLiteral("_"));
    ours.save(folder + QLatin1Char('/') + name + QStringLiteral("-ours.png"));
    qt.save(folder + QLatin1Char('/') + name + QStringLiteral("-qt.png"));
}

// A caret that does not blink is in every picture of a focused edit. The
// pointer is kept off the windows: a window shown under it turns hot, which
// Windows' style shows in an edit's frame with a transition that may still
// run while the pictures are taken.
inline void holdStillForPictures()
{
    QApplication::setCursorFlashTime(0);
    QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight());
}
