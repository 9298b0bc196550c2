// The text area's model against Qt's document edited through a cursor, as
// Qt's plain-text edit edits it: the same text, caret, anchor and selected
// text after every edit, move, undo and redo.
#include "memocontentschange.h"
#include "memodocument.h"
#include "paragraphlayout.h"

#include <QGuiApplication>
#include <QPlainTextDocumentLayout>
#include <QRandomGenerator>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace {

// Plays one list of edit steps into a QTextDocument with its cursor and into a MemoDocument, and
// compares the two. A Step is plain data: randomStep draws them from a seeded generator and the
// table rows spell them out. QtSide::apply and the free apply each turn a step into calls on their
// own side, and differenceOf or checkRow then compares the results. Other tests give the model a
// change listener and rebuild paragraph lengths, layouts or change ranges from what it tells. Both
// sides must get the same steps in the same order from an empty start, since undo history and
// caret depend on everything done before.
struct Step {
    enum Kind {
        Type,
        Backspace,
        Delete,
        DeleteNextWord,
        DeletePreviousWord,
        Move,
        SetPosition,
        SelectAll,
        Append,
        Clear,
        Undo,
        Redo
    };
    Kind kind = Type;
    QString text;
    QTextCursor::MoveOperation move = QTextCursor::NoMove;
    QTextCursor::MoveMode mode = QTextCursor::MoveAnchor;
    int position = 0;
};

// Texts are written as hexadecimal code units, so that separators, combining marks and lone
// surrogates can be read in a failure message: typing "a" and a line feed gives "Type [61 a]".
QString describe(const Step &step)
{
    // Indexed by Step::Kind, so names and enumerators must keep the same order and number; a kind
    // added without its name here would read past the end of the array.
    static const char *const names[] = {"Type", "Backspace", "Delete", "DeleteNextWord", "DeletePreviousWord", "Move",
        "SetPosition", "SelectAll", "Append", "Clear", "Undo", "Redo"};
    QString text = QString::fromLatin1(names[step.kind]);
    if (step.kind == Step::Type || step.kind == Step::Append) {
        QStringList units;
        for (QChar c : step.text)
            units << QString::number(c.unicode(), 16);
        text += QLatin1String(" [") + units.join(u' ') + u']';
    }
    if (step.kind == Step::Move)
        text += QLatin1String(" op ") + QString::number(step.move);
    if (step.kind == Step::SetPosition)
        text += u' ' + QString::number(step.position);
    if (step.mode == QTextCursor::KeepAnchor)
        text += QLatin1String(" keeping the anchor");
    return text;
}

// Qt's plain-text edit's document and cursor, driven as its text control
// drives them (QWidgetTextControlPrivate::keyPressEvent) and as the output
// window fills it (TMemo::appendLines).
struct QtSide {
    QTextDocument document;
    // Declared after the document because members are initialised in the order they are declared,
    // and the cursor needs a document that already exists.
    QTextCursor cursor{&document};

    void apply(const Step &step)
    {
        switch (step.kind) {
        case Step::Type:
            cursor.insertText(step.text);
            break;
        case Step::Backspace:
            cursor.deletePreviousChar();
            break;
        case Step::Delete:
            cursor.deleteChar();
            break;
        case Step::DeleteNextWord:
            // With a selection the word step removes just the selection; without one it first
            // stretches the cursor to the next word, keeping the anchor, and removes what that
            // covers.
            if (!cursor.hasSelection())
                cursor.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            break;
        case Step::DeletePreviousWord:
            if (!cursor.hasSelection())
                cursor.movePosition(QTextCursor::PreviousWord, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            break;
        case Step::Move:
            cursor.movePosition(step.move, step.mode);
            break;
        case Step::SetPosition:
            cursor.setPosition(step.position, step.mode);
            break;
        case Step::SelectAll:
            cursor.select(QTextCursor::Document);
            break;
        case Step::Append:
            append(step.text.split(u'\n'));
            break;
        case Step::Clear:
            document.clear();
            // A cursor made anew stands at position 0 with nothing selected, whatever was selected
            // before the clear.
            cursor = QTextCursor(&document);
            break;
        case Step::Undo:
            // Passing the cursor makes Qt put it where the undone edit took place; the caret
            // positions expected in the table rows rest on that. Redo does the same.
            document.undo(&cursor);
            break;
        case Step::Redo:
            document.redo(&cursor);
            break;
        }
    }

    // Adds the lines through a cursor of its own, then leaves the main cursor at the start of the
    // last block, not at its end. Appending "ab" and "cd" to an empty document gives two blocks
    // with the caret at 3, before the "c"; rows that go on at the end of the text move there
    // first.
    void append(const QStringList &lines)
    {
        QTextCursor end(&document);
        end.movePosition(QTextCursor::End);
        // Read before anything is inserted: an empty document still has one block, and the first
        // line goes into it instead of a new one. The flag drops after that first line even if the
        // line was empty, so the next line gets a block of its own.
        bool intoFirstBlock = document.isEmpty();
        // The edit block makes the whole append one undo step, however many lines it brings.
        end.beginEditBlock();
        for (const QString &line : lines) {
            if (!intoFirstBlock)
                end.insertBlock();
            end.insertText(line);
            intoFirstBlock = false;
        }
        end.endEditBlock();
        cursor = QTextCursor(document.lastBlock());
    }
};

// Gives the model the call that answers to each step kind. The word steps have no selection check
// here as QtSide::apply has, so deleteNextWord and deletePreviousWord themselves have to remove
// just the selection when there is one.
void apply(MemoDocument &memo, const Step &step)
{
    switch (step.kind) {
    case Step::Type:
        memo.insertText(step.text);
        break;
    case Step::Backspace:
        memo.deletePreviousChar();
        break;
    case Step::Delete:
        memo.deleteChar();
        break;
    case Step::DeleteNextWord:
        memo.deleteNextWord();
        break;
    case Step::DeletePreviousWord:
        memo.deletePreviousWord();
        break;
    case Step::Move:
        memo.movePosition(step.move, step.mode);
        break;
    case Step::SetPosition:
        memo.setPosition(step.position, step.mode);
        break;
    case Step::SelectAll:
        memo.selectAll();
        break;
    case Step::Append:
        memo.appendLines(step.text.split(u'\n'));
        break;
    case Step::Clear:
        memo.clear();
        break;
    case Step::Undo:
        memo.undo();
        break;
    case Step::Redo:
        memo.redo();
        break;
    }
}

// Where the model and Qt first differ after a step, or nothing.
QString differenceOf(const QtSide &qt, const MemoDocument &memo)
{
    // Text is compared first, since positions mean little once the texts differ. The raw text
    // keeps no-break spaces and U+2029 between paragraphs, which toPlainText turns into spaces and
    // line feeds, so a mix-up of those characters shows here.
    if (qt.document.toRawText() != memo.rawText())
        return QStringLiteral("text: Qt %1, ours %2").arg(qt.document.toRawText().toHtmlEscaped(), memo.rawText());
    if (qt.cursor.position() != memo.position() || qt.cursor.anchor() != memo.anchor())
        return QStringLiteral("caret: Qt %1/%2, ours %3/%4")
            .arg(qt.cursor.position())
            .arg(qt.cursor.anchor())
            .arg(memo.position())
            .arg(memo.anchor());
    if (qt.cursor.selectedText() != memo.selectedText())
        return QStringLiteral("selected text: Qt %1, ours %2").arg(qt.cursor.selectedText(), memo.selectedText());
    if (QTextDocumentFragment(qt.cursor).toPlainText() != memo.copiedText())
        return QStringLiteral("copied text differs");
    if (qt.document.toPlainText() != memo.plainText())
        return QStringLiteral("plain text differs");
    if (qt.document.isUndoAvailable() != memo.isUndoAvailable() ||
        qt.document.isRedoAvailable() != memo.isRedoAvailable())
        return QStringLiteral("undo or redo availability differs");
    return {};
}

// The pieces random texts are made of: words, blanks and separators, line
// and paragraph breaks, emoji (surrogate pairs, modifiers, flags, joined
// sequences), combining marks, lone surrogates, and right-to-left letters.
const QStringList &pieces()
{
    static const QStringList all = {QStringLiteral("a"), QStringLiteral("word"), QStringLiteral("x1"),
        QStringLiteral(" "), QStringLiteral("  "), QStringLiteral("\t"), QStringLiteral("."), QStringLiteral(","),
        QStringLiteral("-"), QString(QChar::Nbsp), QStringLiteral("\n"), QStringLiteral("\r\n"), QStringLiteral("\r"),
        QString(QChar::ParagraphSeparator), QString(QChar::LineSeparator), QStringLiteral("\U0001F600"),
        QStringLiteral("\U0001F44D\U0001F3FD"), QStringLiteral("\U0001F1E9\U0001F1EA"),
        QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"), QStringLiteral("e\u0301"),
        QStringLiteral("a\u0308\u0323"), QString(QChar(0xD83D)), QString(QChar(0xDE00)),
        QStringLiteral("\u05E9\u05DC\u05D5\u05DD"), QStringLiteral("\u0645\u0631\u062D\u0628\u0627"),
        QStringLiteral("\u05D0")};
    return all;
}

// Gives 0 to bound - 1. The cast picks the unsigned overload of bounded.
int draw(QRandomGenerator &random, int bound) { return int(random.bounded(quint32(bound))); }

// Joins 1 to maximumPieces pieces. No piece is empty, so the text isn't either; neighbours may
// combine, as a carriage return piece followed by a line feed piece does.
QString randomText(QRandomGenerator &random, int maximumPieces)
{
    QString text;
    const int count = 1 + draw(random, maximumPieces);
    for (int i = 0; i < count; ++i)
        text += pieces()[draw(random, int(pieces().size()))];
    return text;
}

// Draws one step; end is the last position a caret may take in the present text. One roll of 0 to
// 99 is held against rising limits, so each kind's share is the gap to the limit before it: typing
// gets 28 in 100, moves 18 (52 to 69), undo 10 (83 to 92) and redo 7. A roll of 75 is under 76 and
// sets a position.
Step randomStep(QRandomGenerator &random, int end)
{
    static const QTextCursor::MoveOperation moves[] = {QTextCursor::Start, QTextCursor::End, QTextCursor::StartOfBlock,
        QTextCursor::EndOfBlock, QTextCursor::PreviousBlock, QTextCursor::NextBlock, QTextCursor::PreviousCharacter,
        QTextCursor::NextCharacter, QTextCursor::PreviousWord, QTextCursor::NextWord};
    Step step;
    const int roll = draw(random, 100);
    if (roll < 28) {
        step.kind = Step::Type;
        // One typed text in four may run to 8 pieces; the others are a single piece, close to
        // single key presses, which lets typing in a row join into one undo step.
        step.text = randomText(random, draw(random, 4) == 0 ? 8 : 1);
    } else if (roll < 38) {
        step.kind = Step::Backspace;
    } else if (roll < 46) {
        step.kind = Step::Delete;
    } else if (roll < 49) {
        step.kind = Step::DeleteNextWord;
    } else if (roll < 52) {
        step.kind = Step::DeletePreviousWord;
    } else if (roll < 70) {
        step.kind = Step::Move;
        step.move = moves[draw(random, int(std::size(moves)))];
    } else if (roll < 76) {
        step.kind = Step::SetPosition;
        // The bound is end + 1 so that the end itself can be drawn; in an empty text, where end is
        // 0, this gives 0.
        step.position = draw(random, end + 1);
    } else if (roll < 78) {
        step.kind = Step::SelectAll;
    } else if (roll < 82) {
        step.kind = Step::Append;
        QStringList lines;
        const int count = 1 + draw(random, 3);
        // Paragraph breaks are taken out of each line because the step's text is split at line
        // feeds again when applied. A line made of nothing but breaks becomes empty, which tries
        // the appending of empty lines; U+2028 stays in.
        for (int i = 0; i < count; ++i)
            lines << randomText(random, 5).remove(u'\n').remove(u'\r').remove(QChar::ParagraphSeparator);
        step.text = lines.join(u'\n');
    } else if (roll < 83) {
        step.kind = Step::Clear;
    } else if (roll < 93) {
        step.kind = Step::Undo;
    } else {
        step.kind = Step::Redo;
    }
    // The last draw is made just for the two kinds that use a mode. Adding, dropping or reordering
    // a draw anywhere in this function shifts all later steps of a seed, so a failing sequence
    // number then means another run.
    if ((step.kind == Step::Move || step.kind == Step::SetPosition) && draw(random, 2) == 0)
        step.mode = QTextCursor::KeepAnchor;
    return step;
}

// These helpers fill Step in the order its fields are declared, so reordering the fields breaks
// them. Fields left out keep their defaults: a step from moved has mode MoveAnchor and drops any
// selection.
Step typed(const QString &text) { return {Step::Type, text}; }
Step moved(QTextCursor::MoveOperation move) { return {Step::Move, {}, move}; }
Step doing(Step::Kind kind) { return {kind, {}}; }
Step appended(const QString &lines) { return {Step::Append, lines}; }

} // namespace

// Lets QTest columns carry a vector of steps. It has to stand outside the unnamed namespace, as it
// specialises a template of Qt's, and before the first addColumn that uses the type.
Q_DECLARE_METATYPE(std::vector<Step>)

class MemoDocumentTest : public QObject {
    Q_OBJECT

private slots:
    void randomEditsMatchQt();
    void undoGroupsAsQt_data();
    void undoGroupsAsQt();
    void changesReachEveryParagraph();
    void layoutsFollowTheChanges();
    void contentsChangeAsQt();
    void backspaceTakesSurrogatesAsQt_data();
    void backspaceTakesSurrogatesAsQt();

private:
    static void checkRow();
};

// One generator runs through all 6000 sequences, so a sequence can be met again only by drawing
// those before it. Each sequence starts with a fresh pair, and comparing after each of its 80
// steps makes the last step listed the one that parted them.
void MemoDocumentTest::randomEditsMatchQt()
{
    QRandomGenerator random(20261218);
    for (int sequence = 0; sequence < 6000; ++sequence) {
        QtSide qt;
        MemoDocument memo;
        QStringList done;
        for (int i = 0; i < 80; ++i) {
            // The end is asked of the model alone; the step before has shown its text equal to
            // Qt's, so a position drawn up to it is valid on both sides.
            const Step step = randomStep(random, memo.endPosition());
            done << describe(step);
            qt.apply(step);
            apply(memo, step);
            const QString difference = differenceOf(qt, memo);
            if (!difference.isEmpty())
                QFAIL(qPrintable(QStringLiteral("sequence %1, after\n  %2\n%3")
                                     .arg(sequence)
                                     .arg(done.join(QLatin1String("\n  ")), difference)));
        }
    }
}

void MemoDocumentTest::undoGroupsAsQt_data()
{
    QTest::addColumn<std::vector<Step>>("steps");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");

    const Step undo = doing(Step::Undo);
    QTest::newRow("characters typed in a row are one step")
        << std::vector<Step>{typed("a"), typed("b"), typed("c"), undo} << QString() << 0;
    QTest::newRow("a move between typing starts a step")
        << std::vector<Step>{typed("a"), typed("b"), moved(QTextCursor::Start), typed("x"), undo}
        << QStringLiteral("ab") << 0;
    // Appending leaves the caret at 0, hence the move to the end. The backspaces leave "a"; one
    // undo puts "bc" back at 1, and the caret goes after it, to 3.
    QTest::newRow("backspaces in a row are one step, the caret after what comes back")
        << std::vector<Step>{appended("abc"), moved(QTextCursor::End), doing(Step::Backspace), doing(Step::Backspace),
               undo}
        << QStringLiteral("abc") << 3;
    // The caret is at 0 after the append, so the deletes take "a" and "b"; undo puts both back and
    // leaves the caret after them at 2, not at 0 where it stood.
    QTest::newRow("deletes in a row are one step, the caret after what comes back")
        << std::vector<Step>{appended("abc"), doing(Step::Delete), doing(Step::Delete), undo} << QStringLiteral("abc")
        << 2;
    QTest::newRow("a word deleted is a step of its own")
        << std::vector<Step>{appended("one two"), moved(QTextCursor::End), doing(Step::DeletePreviousWord),
               doing(Step::Backspace), undo}
        << QStringLiteral("one ") << 4;
    // The "e" is typed at 5, right where the appended text ends, so a single undo takes away the
    // append as well and leaves the document empty.
    QTest::newRow("typing at the end joins the appended lines' step")
        << std::vector<Step>{appended("ab\ncd"), moved(QTextCursor::End), typed("e"), undo} << QString() << 0;
    QTest::newRow("a paragraph break typed is a step of its own")
        << std::vector<Step>{typed("a"), typed("\n"), typed("b"), undo} << QStringLiteral("a\u2029") << 2;
    QTest::newRow("typing over a selection joins the replacement's step")
        << std::vector<Step>{typed("ab"), doing(Step::SelectAll), typed("x"), typed("y"), undo} << QStringLiteral("ab")
        << 2;
    QTest::newRow("redo puts the caret after the text it puts back")
        << std::vector<Step>{typed("ab"), moved(QTextCursor::Start), typed("x"), undo, doing(Step::Redo)}
        << QStringLiteral("xab") << 1;
    // The undo leaves "ab" with the caret at 0, and typing gives "yab". The redo then has nothing
    // to bring back, so text and caret stay as the typing left them.
    QTest::newRow("an edit after an undo drops the redo")
        << std::vector<Step>{typed("ab"), moved(QTextCursor::Start), typed("x"), undo, typed("y"), doing(Step::Redo)}
        << QStringLiteral("yab") << 1;
}

void MemoDocumentTest::undoGroupsAsQt() { checkRow(); }

// Each row's steps bring Qt and the model to the text and caret given.
void MemoDocumentTest::checkRow()
{
    // QFETCH looks columns up by name in the row of the test now running, so each data function
    // that ends here must add "steps", "text" and "position" with these types.
    QFETCH(std::vector<Step>, steps);
    QFETCH(QString, text);
    QFETCH(int, position);
    QtSide qt;
    MemoDocument memo;
    for (const Step &step : steps) {
        qt.apply(step);
        apply(memo, step);
    }
    // Qt's side is checked first: a row that expects something Qt doesn't do fails here, before
    // the model is judged by it.
    QCOMPARE(qt.document.toRawText(), text);
    QCOMPARE(qt.cursor.position(), position);
    QCOMPARE(memo.rawText(), text);
    QCOMPARE(memo.position(), position);
    // The anchor is held to the same position, so a row must end with nothing selected.
    QCOMPARE(memo.anchor(), position);
}

// Backspace takes both halves of a surrogate pair only where they entered
// the document together, as QTextCursor::deletePreviousChar looks for the
// first half in the same fragment.
void MemoDocumentTest::backspaceTakesSurrogatesAsQt_data()
{
    QTest::addColumn<std::vector<Step>>("steps");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");

    const QString high(QChar(0xD83D)), low(QChar(0xDE00));
    QTest::newRow("a pair typed at once")
        << std::vector<Step>{typed(high + low), doing(Step::Backspace)} << QString() << 0;
    QTest::newRow("halves typed one after the other")
        << std::vector<Step>{typed(high), typed(low), doing(Step::Backspace)} << QString() << 0;
    // The document holds the two halves in their right order, just as in the rows above, but the
    // second was typed first. Backspace at 2 therefore takes one unit and leaves the first half
    // with the caret at 1.
    QTest::newRow("the first half typed before the second")
        << std::vector<Step>{typed(low), moved(QTextCursor::Start), typed(high), moved(QTextCursor::End),
               doing(Step::Backspace)}
        << high << 1;
    QTest::newRow("a combining mark goes alone")
        << std::vector<Step>{typed(QStringLiteral("e\u0301")), doing(Step::Backspace)} << QStringLiteral("e") << 1;
}

void MemoDocumentTest::backspaceTakesSurrogatesAsQt() { checkRow(); }

// Following the changes as told on the paragraphs' lengths gives the
// paragraphs' lengths, each change inside the paragraph it names, so a
// layout that follows them sees every edit.
void MemoDocumentTest::changesReachEveryParagraph()
{
    QRandomGenerator random(7);
    MemoDocument memo;
    // A new model has one empty paragraph and tells no change for it, so the list starts with a
    // single 0.
    std::vector<int> lengths{0};
    // Gathers the listener's checks, since a QVERIFY inside the lambda would leave only the
    // lambda. Once false it stays false, and the guards below stop touching the list, so a bad
    // index can't reach it before the test fails.
    bool inside = true;
    memo.setChangeListener([&](const MemoChange &change) {
        inside = inside && change.paragraph >= 0;
        switch (change.kind) {
        case MemoChange::Text:
            // The index is tested before it is used. In a paragraph of length 3, a change at 1
            // that removes 2 and adds 1 passes, as 1 + 2 is not over 3, and the length becomes 2.
            inside = inside && change.paragraph < int(lengths.size()) &&
                change.position + change.removed <= lengths[size_t(change.paragraph)];
            if (inside)
                lengths[size_t(change.paragraph)] += change.added - change.removed;
            break;
        case MemoChange::ParagraphsAdded:
            // Equality is allowed because paragraphs may be added after the last one. They start
            // at length 0, so any text they hold has to be told by Text changes of its own.
            inside = inside && change.paragraph <= int(lengths.size());
            if (inside)
                lengths.insert(lengths.begin() + change.paragraph, size_t(change.added), 0);
            break;
        case MemoChange::ParagraphsRemoved:
            inside = inside && change.paragraph + change.removed <= int(lengths.size());
            if (inside)
                lengths.erase(lengths.begin() + change.paragraph, lengths.begin() + change.paragraph + change.removed);
            break;
        }
    });
    for (int i = 0; i < 3000; ++i) {
        const Step step = randomStep(random, memo.endPosition());
        apply(memo, step);
        QVERIFY2(inside, qPrintable(describe(step)));
        QCOMPARE(int(lengths.size()), memo.paragraphCount());
        for (int j = 0; j < memo.paragraphCount(); ++j)
            QVERIFY2(lengths[size_t(j)] == int(memo.paragraph(j).size()), qPrintable(describe(step)));
    }
}

// Text layouts kept for each paragraph and told each change make the lines
// that layouts made afresh make.
void MemoDocumentTest::layoutsFollowTheChanges()
{
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    // Kept and fresh layouts both come from here with one font, wrap mode and width, so a
    // difference in their lines can come only from how the kept one followed the changes.
    const auto made = [&](const QString &text) {
        auto layout = std::make_unique<ParagraphLayout>(text);
        layout->setFont(QGuiApplication::font());
        layout->setTextOption(option);
        layout->setLineWidth(120);
        return layout;
    };
    QRandomGenerator random(11);
    MemoDocument memo;
    std::vector<std::unique_ptr<ParagraphLayout>> layouts;
    layouts.push_back(made(memo.paragraph(0)));
    memo.setChangeListener([&](const MemoChange &change) {
        const auto at = layouts.begin() + change.paragraph;
        switch (change.kind) {
        case MemoChange::Text:
            layouts[size_t(change.paragraph)]->changed(change.position, change.removed, change.added);
            break;
        case MemoChange::ParagraphsAdded:
            // Counts from begin() each time, because an insert can invalidate iterators, including
            // the one taken above. Going upwards, each new layout lands at its own paragraph's
            // index.
            for (int j = 0; j < change.added; ++j)
                layouts.insert(layouts.begin() + change.paragraph + j, made(memo.paragraph(change.paragraph + j)));
            break;
        case MemoChange::ParagraphsRemoved:
            layouts.erase(at, at + change.removed);
            break;
        }
    });
    for (int i = 0; i < 600; ++i) {
        const Step step = randomStep(random, memo.endPosition());
        apply(memo, step);
        QCOMPARE(int(layouts.size()), memo.paragraphCount());
        for (int j = 0; j < memo.paragraphCount(); ++j) {
            ParagraphLayout &kept = *layouts[size_t(j)];
            const auto fresh = made(memo.paragraph(j));
            // Both are laid out to the paragraph's end before their lines are counted and
            // compared.
            kept.layOutToPosition(memo.paragraph(j).size());
            fresh->layOutToPosition(memo.paragraph(j).size());
            // Equal counts are needed before the loop, which uses one line index for both layouts.
            QVERIFY2(kept.lineCount() == fresh->lineCount(), qPrintable(describe(step)));
            for (int line = 0; line < kept.lineCount(); ++line)
                QVERIFY2(kept.lineAt(line).start == fresh->lineAt(line).start &&
                        kept.lineAt(line).length == fresh->lineAt(line).length,
                    qPrintable(describe(step) + QStringLiteral(" paragraph %1 line %2").arg(j).arg(line)));
        }
    }
}

// The changes the model tells, gathered, are the one range Qt's document
// tells as contentsChange for each edit, and none where Qt tells none.
void MemoDocumentTest::contentsChangeAsQt()
{
    QRandomGenerator random(36);
    for (int sequence = 0; sequence < 400; ++sequence) {
        QtSide qt;
        // Qt's document tells its changes only to a layout's user, as a
        // plain-text edit's document has.
        qt.document.setDocumentLayout(new QPlainTextDocumentLayout(&qt.document));
        MemoDocument memo;
        MemoContentsChange contents(memo);
        memo.setChangeListener([&contents](const MemoChange &change) { contents.changed(change); });
        QList<MemoContentsChange::Range> told;
        QObject::connect(&qt.document, &QTextDocument::contentsChange, [&told](int from, int removed, int added) {
            told.append({from, removed, added});
        });
        QStringList done;
        for (int i = 0; i < 60; ++i) {
            const Step step = randomStep(random, memo.endPosition());
            done << describe(step);
            // Emptied before each step, so that the list holds the signals of this step alone.
            told.clear();
            // Has to come before the step is applied, while the model still holds the text about
            // to be cleared.
            if (step.kind == Step::Clear)
                contents.clearing();
            qt.apply(step);
            apply(memo, step);
            const std::vector<MemoContentsChange::Range> ours = contents.takeAsTold();
            // Takes any container because Qt's ranges sit in a QList and the model's in a vector.
            // Ranges are compared as text, order included: one unit typed at 2 gives "2 0 1", and
            // two empty lists match.
            const auto listed = [](const auto &ranges) {
                QStringList listed;
                for (const MemoContentsChange::Range &range : ranges)
                    listed << QStringLiteral("%1 %2 %3").arg(range.from).arg(range.removed).arg(range.added);
                return listed.join(QLatin1String(", "));
            };
            if (listed(told) != listed(ours))
                QFAIL(qPrintable(QStringLiteral("sequence %1, after\n  %2\nQt told [%3]; ours [%4]")
                                     .arg(sequence)
                                     .arg(done.join(QLatin1String("\n  ")), listed(told), listed(ours))));
        }
    }
}

// Makes the application object before the tests run; QGuiApplication::font() in the layout test
// needs it.
QTEST_MAIN(MemoDocumentTest)
#include "test_memo_document.moc"
