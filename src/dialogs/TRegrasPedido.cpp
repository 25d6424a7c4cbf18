/*
 * Parses each request kind's text, decides whether a default is prefilled and whether a value is
 * accepted, and renders decimals through a display format. Reading never fails: bad input becomes
 * 0 or an invalid date, so mostraPadrao and aceita reduce to comparisons on the parsed value.
 * formataNumero splits the format into prefix, placeholders and suffix, rounds in fixed notation,
 * trims or pads the digits and then inserts the locale's separators.
 */
#include "TRegrasPedido.h"

#include <cmath>

namespace dialogs {

namespace {

bool ehMarcador(QChar c) {
    return c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char(',') ||
           c == QLatin1Char('.');
}

// Adds the separator before each position whose remaining digit count is a multiple of three;
// "1234567" with ',' gives "1,234,567".
QString agrupa(const QString &digitos, const QString &separador) {
    QString saida;
    const qsizetype n = digitos.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            saida += separador;
        saida += digitos.at(i);
    }
    return saida;
}

} // namespace

qint32 TRegrasPedido::lerInteiro(const QString &texto) {
    bool ok = false;
    // toInt fails on overflow, so "3000000000" reads as 0.
    const qint32 valor = texto.trimmed().toInt(&ok, 10);
    return ok ? valor : 0;
}

double TRegrasPedido::lerDecimal(const QString &texto, const QLocale &local) {
    bool ok = false;
    const double valor = local.toDouble(texto.trimmed(), &ok);
    // Infinities and NaN are turned into 0, so only finite values come back.
    return ok && std::isfinite(valor) ? valor : 0.0;
}

QDate TRegrasPedido::lerData(const QString &texto) {
    const QDate data = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    // Dates on or before 30 December 1899 count as invalid even when the text parses.
    return data.isValid() && data > QDate(1899, 12, 30) ? data : QDate();
}

bool TRegrasPedido::mostraPadrao(TFormatoPedidoInformacao tipo, const QString &padrao,
                                 const QLocale &local) {
    switch (tipo) {
    case tfInteiro:
        // Zero, negative or unreadable defaults leave the field empty.
        return lerInteiro(padrao) > 0;
    case tfNumerico:
        return lerDecimal(padrao, local) > 0;
    case tfData:
        return lerData(padrao).isValid();
    case tfTexto:
    case tfPass:
        return true;
    case tfTextoLista:
        // List requests never prefill the text default.
        return false;
    }
    return false;
}

bool TRegrasPedido::aceita(TFormatoPedidoInformacao tipo, const QString &texto,
                           const QLocale &local) {
    switch (tipo) {
    case tfTexto:
    case tfTextoLista:
    case tfPass:
        // Any non-empty text passes, spaces alone included.
        return !texto.isEmpty();
    case tfInteiro:
        // Zero, negatives and unreadable text are refused.
        return lerInteiro(texto) > 0;
    case tfNumerico:
        // Values above -1 pass; unreadable or empty text reads as 0 and so passes too.
        return lerDecimal(texto, local) > -1;
    case tfData:
        return lerData(texto).isValid();
    }
    return false;
}

QString TRegrasPedido::formataNumero(double valor, const QString &formato, const QLocale &local) {
    qsizetype inicio = 0;
    while (inicio < formato.size() && !ehMarcador(formato.at(inicio)))
        ++inicio;
    if (inicio == formato.size())
        return formato.isEmpty() ? local.toString(valor, 'g', 15) : formato;
    qsizetype fim = formato.size();
    // This scan stops at the latest at the placeholder found by the loop above.
    while (!ehMarcador(formato.at(fim - 1)))
        --fim;
    const QString prefixo = formato.left(inicio);
    const QString sufixo = formato.mid(fim);
    const QString marcadores = formato.mid(inicio, fim - inicio);

    const qsizetype ponto = marcadores.indexOf(QLatin1Char('.'));
    const QString parteInteira = ponto < 0 ? marcadores : marcadores.left(ponto);
    const QString parteDecimal = ponto < 0 ? QString() : marcadores.mid(ponto + 1);
    // For "#,##0.00" the integer part "#,##0" needs 1 digit and groups, and the decimal part "00"
    // needs exactly 2 digits.
    const int minDecimais = int(parteDecimal.count(QLatin1Char('0')));
    const int maxDecimais = minDecimais + int(parteDecimal.count(QLatin1Char('#')));
    const int minInteiros = int(parteInteira.count(QLatin1Char('0')));
    const bool agrupar = parteInteira.contains(QLatin1Char(','));

    // Fixed notation in the C locale, then rebuilt with the locale's separators.
    const QString fixo = QString::number(std::fabs(valor), 'f', maxDecimais);
    const qsizetype ptFixo = fixo.indexOf(QLatin1Char('.'));
    QString inteiros = ptFixo < 0 ? fixo : fixo.left(ptFixo);
    QString decimais = ptFixo < 0 ? QString() : fixo.mid(ptFixo + 1);
    // Trailing zeros beyond the required count are dropped, so 2.5 in "#0.0#" becomes "2.5" rather
    // than "2.50".
    while (decimais.size() > minDecimais && decimais.endsWith(QLatin1Char('0')))
        decimais.chop(1);
    // Leading zeros are cut down to the required count, then padding restores that minimum; with
    // no '0' before the point, 0.5 in "#.00" shows ".50".
    while (inteiros.startsWith(QLatin1Char('0')) && inteiros.size() > minInteiros)
        inteiros.remove(0, 1);
    while (inteiros.size() < minInteiros)
        inteiros.prepend(QLatin1Char('0'));

    // A value that rounds to all zeros loses its minus sign, so -0.001 in "0.00" shows "0.00".
    const bool zero = inteiros.count(QLatin1Char('0')) == inteiros.size() &&
                      decimais.count(QLatin1Char('0')) == decimais.size();
    QString numero = agrupar ? agrupa(inteiros, local.groupSeparator()) : inteiros;
    if (!decimais.isEmpty())
        numero += local.decimalPoint() + decimais;
    // Both parts come out empty only in cases like 0 in "#", which then shows "0".
    if (numero.isEmpty())
        numero = QStringLiteral("0");
    const QString sinal = (valor < 0 && !zero) ? local.negativeSign() : QString();
    // The sign precedes the prefix: -5 in "$0" gives "-$5".
    return sinal + prefixo + numero + sufixo;
}

} // namespace dialogs
