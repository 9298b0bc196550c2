#include "memostep.h"

#include "snippet_fixture.h"

QStringList linesOf(const MemoStep &step)
{
    if (step.kind == MemoStep::Kind::Lines)
        return expanded(step.text).split(u'\n');
    // The address goes into the body tag, which opens the window on load.
    SnippetInput input;
    input.url = expanded(step.text).toStdString();
    input.openOnLoad = true;
    QStringList lines;
    for (const std::string &line : runGenerator(input))
        lines.append(QString::fromStdString(line));
    return lines;
}
