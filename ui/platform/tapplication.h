#pragma once

#include <QApplication>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

// The application object: owns the forms, runs the event loop and shows the
// default error report for an exception that leaves an event handler.
class TApplication : public QApplication {
    Q_OBJECT

public:
    TApplication(int &argc, char **argv);
    ~TApplication() override;

    static TApplication *instance();

    // The application's name as the platform knows it.
    void setTitle(const QString &title);

    // Creates a hidden form owned by the application; the first one created
    // is the main form.
    template <typename Form>
    Form *createForm()
    {
        auto form = std::make_unique<Form>();
        Form *created = form.get();
        adoptForm(std::move(form));
        return created;
    }

    // Shows the main form, runs the event loop until terminate(), then
    // destroys the forms. Returns the process's exit code.
    int run();

    // Ends the event loop once the current handler returns.
    void terminate();
    bool isTerminating() const { return m_terminating; }

    // Runs an event handler; an exception leaving it is reported here, so
    // that none unwinds through the event loop.
    void dispatch(const std::function<void()> &handler) noexcept;

    // The default error report: a modal critical box over the active window.
    void handleException(const std::exception_ptr &error) noexcept;

    // The message as the error report shows it: a period is added when the
    // last character sorts after '.'.
    static QString errorReportText(const QString &message);

private:
    // Forms are held as the widgets they are: the application runs them and
    // never needs more of them, so the form class depends on it, not back.
    void adoptForm(std::unique_ptr<QWidget> form);
    void destroyForms();

    std::vector<std::unique_ptr<QWidget>> m_forms;
    bool m_terminating = false;
};

// A form the application creates when the program first uses it, so that a
// window nobody has opened yet costs nothing at start-up.
template <typename Form>
class TLazyForm {
public:
    Form *get()
    {
        if (!m_form)
            m_form = TApplication::instance()->createForm<Form>();
        return m_form;
    }
    Form *operator->() { return get(); }
    operator Form *() { return get(); }

private:
    Form *m_form = nullptr;
};
