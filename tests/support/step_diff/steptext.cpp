/*
 * Joins the parts in order, each piece repeated its count.
 */
#include "steptext.h"

QString expanded(const StepText &text)
{
    QString whole;
    for (const TextPart &part : text)
        whole += part.piece.repeated(part.repeat);
    return whole;
}
