#pragma once

#include <QWidget>

#include <functional>

class QAbstractButton;

// A top-level window: centred on the desktop the first time it is shown,
// kept where the user left it afterwards. A form of fixed size refuses to be
// maximised, whoever asks. Its command handlers run under the application's
// error report.
class TForm : public QWidget {
    Q_OBJECT

public:
    explicit TForm(QWidget *parent = nullptr);

    // The font of every form and its controls.
    static QFont formFont();

    void setVisible(bool visible) override;

    // Makes the form visible if it is hidden and raises it above the others.
    void showInFront();

    // Gives every control its final size now, as showing the form would,
    // so that text put into a control before the form first shows is laid
    // out once, at that size, and not again when it shows.
    void settleLayout();

protected:
    // Runs handler on every click of button, reporting what it throws.
    template <typename Form>
    void onClick(QAbstractButton *button, void (Form::*handler)())
    {
        connectClick(button, [form = static_cast<Form *>(this), handler] { (form->*handler)(); });
    }

private:
    void connectClick(QAbstractButton *button, std::function<void()> handler);
    void centreOnDesktop();
    void watchWindowState();
    void refuseMaximize(Qt::WindowState state);

    bool m_placed = false;
};
