#pragma once

#include <QChar>

class QString;
class QStringView;

// The display-text rule: the characters Qt's line edit shows otherwise than
// the text holds them (QWidgetLineControl::updateDisplayText in qtbase 6.4).
// Control characters but the tab, and line and paragraph separators, show
// as blanks, and so does the object replacement character before Qt 6.8.
// The layout shapes, orders and moves by words over the text so shown.
class DisplayText {
public:
    // The character shown for one the text holds.
    static QChar shownAs(QChar c)
    {
        const bool blank = (c.unicode() < 0x20 && c.unicode() != 0x09) || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator || (c == QChar::ObjectReplacementCharacter && objectReplacementShownBlank());
        return blank ? QChar(u' ') : c;
    }
    // The text as shown.
    static QString of(QStringView text);

private:
    // Whether Qt's line edit shows the object replacement character as a
    // blank: it does in qtbase 6.4, and no longer does in 6.8, where it is
    // laid out as it is.
    static bool objectReplacementShownBlank();
};
