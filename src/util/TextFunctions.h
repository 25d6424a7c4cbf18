#pragma once
// Small text operations shared by the system: zero padding, accent removal,
// copying up to the n-th separator and replacing a text's last character.

#include <QString>

namespace util {

// The trimmed text with "0" in front until it is `tamanhoFinal` long; longer
// texts are not shortened and a negative length gives the trimmed text.
// A length of 0 raises util::Error.
QString ZeroLeft(const QString &texto, int tamanhoFinal);

// Portuguese accented letters become their plain letters and every run of
// blanks becomes one blank.
QString RemoveAcentos(const QString &texto);

// The text up to and including its n-th separator, or the whole text when it
// has fewer; with n 0, the first character. Only the first character of
// `separador` counts.
QString CopiaAteSeparador(const QString &texto, const QString &separador, int n);

// The text without its last character and with `novo` appended. With
// `somenteSeIgual`, only when the last character is `antigo`'s first
// character; otherwise the text is returned unchanged. Without it, an empty
// text gives `novo`.
QString TrocaUltimoCaractere(const QString &texto, const QString &antigo, const QString &novo,
                             bool somenteSeIgual);

} // namespace util
