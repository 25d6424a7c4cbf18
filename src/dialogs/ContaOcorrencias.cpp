/*
 * Counts case-sensitive occurrences of one text in another, overlapping ones included.
 */
#include "ContaOcorrencias.h"

namespace dialogs {

qint32 ContaOcorrencias(const QString &procurado, const QString &texto) {
    if (procurado.isEmpty())
        return 0;
    qint32 total = 0;
    // "aa" in "aaa": found at 0, then at 1, then none from 2 on, so 2.
    for (qsizetype pos = texto.indexOf(procurado); pos >= 0;
         pos = texto.indexOf(procurado, pos + 1))
        ++total;
    return total;
}

} // namespace dialogs
