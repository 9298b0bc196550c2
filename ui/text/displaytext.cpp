// DisplayText: the text as Qt's line edit shows it.

#include "displaytext.h"

#include <QLibraryInfo>
#include <QString>
#include <QStringView>
#include <QVersionNumber>

QString DisplayText::of(QStringView text)
{
    QString shown = text.toString();
    for (QChar &c : shown)
        c = shownAs(c);
    return shown;
}

bool DisplayText::objectReplacementShownBlank()
{
    static const bool blank = QLibraryInfo::version() < QVersionNumber(6, 8);
    return blank;
}
