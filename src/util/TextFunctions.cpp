/*
 * Four standalone text helpers over QString; each returns a new string and leaves its input
 * unchanged, and only ZeroLeft can throw, when asked for a final length of zero.
 */
#include "TextFunctions.h"

#include "Error.h"

namespace util {

QString ZeroLeft(const QString &texto, int tamanhoFinal) {
    if (tamanhoFinal == 0)
        throw Error(QStringLiteral("O tamanho final informado na função ZeroLeft não pode ser "
                                   "zero. Contate o suporte técnico."));
    const QString limpo = texto.trimmed();
    if (limpo.size() >= tamanhoFinal)
        return limpo;
    return QString(tamanhoFinal - limpo.size(), u'0') + limpo;
}

QString RemoveAcentos(const QString &texto) {
    static const QString comAcento = QStringLiteral("àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ");
    static const QString semAcento = QStringLiteral("aaeouaoaeioucuAAEOUAOAEIOUCU");
    // Both strings must have the same number of UTF-16 units so that position i of one matches
    // position i of the other; every accented letter here is a single unit.
    static_assert(sizeof(u"àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ") ==
                  sizeof(u"aaeouaoaeioucuAAEOUAOAEIOUCU"));

    QString resultado;
    resultado.reserve(texto.size());
    for (const QChar c : texto) {
        const qsizetype i = comAcento.indexOf(c);
        const QChar trocado = i >= 0 ? semAcento.at(i) : c;
        // Runs of blanks collapse into one.
        if (trocado == u' ' && resultado.endsWith(u' '))
            continue;
        resultado.append(trocado);
    }
    return resultado;
}

QString CopiaAteSeparador(const QString &texto, const QString &separador, int n) {
    const bool temSeparador = !separador.isEmpty();
    int contagem = 0;
    qsizetype i = 0;
    while (i < texto.size()) {
        if (temSeparador && texto.at(i) == separador.at(0))
            ++contagem;
        ++i;
        // The count is checked after stepping past the character, so the separator itself is kept:
        // "a;b;c" with ";" and n 2 gives "a;b;". A negative n, or an empty separator with n other
        // than 0, never matches and returns the whole text.
        if (contagem == n)
            break;
    }
    return texto.left(i);
}

QString TrocaUltimoCaractere(const QString &texto, const QString &antigo, const QString &novo,
                             bool somenteSeIgual) {
    if (somenteSeIgual) {
        if (texto.isEmpty() || antigo.isEmpty() || texto.back() != antigo.front())
            return texto;
    }
    return texto.chopped(texto.isEmpty() ? 0 : 1) + novo;
}

} // namespace util
