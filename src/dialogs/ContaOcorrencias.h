#pragma once
// Counts the occurrences of one text inside another, the way the message
// dialog counts the line breaks of a message.

#include <QString>

namespace dialogs {

// Occurrences of `procurado` in `texto`, case-sensitive. The search restarts
// one character after the start of each occurrence found, so overlapping
// occurrences all count. An empty `procurado` occurs nowhere.
qint32 ContaOcorrencias(const QString &procurado, const QString &texto);

} // namespace dialogs
