#pragma once

#include <QObject>

class QApplication;

// The style the forms are drawn with where the platform's own would not keep
// their look: on Windows, Qt's Fusion style, with the check boxes on the
// application's palette whatever the system's scheme; elsewhere the
// platform's own choice stands. The application object installs it once.
class FormsStyle : public QObject {
    Q_OBJECT

public:
    static void install(QApplication *application);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FormsStyle(QObject *parent);

    static void keepBoxesOnTheApplicationPalette();
};
