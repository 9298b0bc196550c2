/*
 * Formats a name and a script as the C++ source of one QTest row.
 */
#include "tablerow.h"

#include <QString>

QString tableRowOf(const QString &name, const QString &script)
{
    QString printable;
    for (const QChar c : name.left(80))
        printable += c == u'"' || c == u'\\'           ? QChar(u'\'')
            : c.unicode() < 0x20 || c.unicode() > 0x7e ? QChar(u'?')
                                                       : c;
    // Both go in by one arg call, so a %2 in the name stays as it is.
    return QStringLiteral("QTest::newRow(\"%1\") << QStringLiteral(R\"step(%2)step\");").arg(printable, script);
}
