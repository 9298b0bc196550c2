#pragma once

#include <QLatin1String>
#include <QWidget>
#include <QtGlobal>

// A form's control by its designer name; the test or benchmark stops if there
// is none.
template <typename T = QWidget>
T *control(QWidget *form, const char *name)
{
    T *found = form->findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}
