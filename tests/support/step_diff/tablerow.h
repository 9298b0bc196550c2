#pragma once

class QString;

// A row of a table test: its name, cut to 80 printable ASCII characters
// without quotes or backslashes, and the steps as a raw string.
QString tableRowOf(const QString &name, const QString &script);
