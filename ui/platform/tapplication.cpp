#include "tapplication.h"

#include "accessiblefactory.h"
#include "formsstyle.h"

#include <QMessageBox>

TApplication::TApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // Only the main form's close ends the program, never a hidden last window.
    setQuitOnLastWindowClosed(false);
    FormsStyle::install(this);
    AccessibleFactory::install();
}

TApplication::~TApplication() { destroyForms(); }

TApplication *TApplication::instance() { return static_cast<TApplication *>(QCoreApplication::instance()); }

void TApplication::setTitle(const QString &title) { setApplicationName(title); }

void TApplication::adoptForm(std::unique_ptr<QWidget> form) { m_forms.push_back(std::move(form)); }

int TApplication::run()
{
    if (!m_forms.empty())
        m_forms.front()->show();
    const int exitCode = exec();
    destroyForms();
    return exitCode;
}

// Newest first: the main form, created first, goes last.
void TApplication::destroyForms()
{
    while (!m_forms.empty())
        m_forms.pop_back();
}

void TApplication::terminate()
{
    m_terminating = true;
    quit();
}

void TApplication::dispatch(const std::function<void()> &handler) noexcept
{
    try {
        handler();
    } catch (...) {
        handleException(std::current_exception());
    }
}

QString TApplication::errorReportText(const QString &message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

namespace {

QString exceptionMessage(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        // The generator's messages quote the user's text in the program's
        // code page, UTF-8.
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

} // namespace

void TApplication::handleException(const std::exception_ptr &error) noexcept
{
    if (m_terminating)
        return;
    try {
        QMessageBox box(QMessageBox::Critical, QString(), errorReportText(exceptionMessage(error)), QMessageBox::Ok,
            activeWindow());
        // The message quotes what the user typed: show it as typed, never as markup.
        box.setTextFormat(Qt::PlainText);
        box.setDefaultButton(QMessageBox::Ok);
        box.exec();
    } catch (...) {
        // Nothing is left to report with; the program goes on.
    }
}
