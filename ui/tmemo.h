#pragma once

#include <QPlainTextEdit>

// A multi-line plain-text area whose copies, by Ctrl+C, drag or the X11
// selection, carry plain text only.
class TMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TMemo(QWidget *parent = nullptr);

    // The selection, or the whole text, with line breaks between lines.
    QString selectedPlainText() const;
    QString wholePlainText() const;

    // Appends one line and leaves the caret at its start.
    void appendLine(const QString &line);

protected:
    QMimeData *createMimeDataFromSelection() const override;
};
