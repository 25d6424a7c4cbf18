/*
 * Builds the dialog's fixed and derived texts by plain string assembly; no state is kept between
 * calls.
 */
#include "TTextosMsg.h"

#include <QDir>

namespace dialogs {

QString TTextosMsg::legendaBotUm(const QString &legenda) {
    // "Sim" becomes "Sim (enter)", while a 10-character caption such as "Confirmar!" stays
    // unchanged.
    return legenda.size() >= 10 ? legenda : legenda + QStringLiteral(" (enter)");
}

QString TTextosMsg::legendaBotTres(const QString &legenda) {
    // The limit is two higher than legendaBotUm's, so a caption of 10 or 11 characters gets "
    // (ESC)" but would not get " (enter)".
    return legenda.size() >= 12 ? legenda : legenda + QStringLiteral(" (ESC)");
}

QString TTextosMsg::contagem(int segundosRestantes) {
    // The count follows the dots with no space, unlike the trailing space in pressioneTecla.
    return QStringLiteral("Pressione qualquer tecla para continuar...") +
           QString::number(segundosRestantes) + QStringLiteral(". ");
}

QString TTextosMsg::arquivoErroLongo(const QString &pastaPrograma, const QDate &data,
                                     const QLocale &local) {
    QString digitos;
    // Only the digits of the short date are kept, so the name depends on the locale's field order
    // and year length; the same folder and date always give the same name.
    for (const QChar c : local.toString(data, QLocale::ShortFormat)) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digitos += c;
    }
    return pastaPrograma + QStringLiteral("Temp") + QDir::separator() + QStringLiteral("LongErr") +
           digitos + QStringLiteral(".txt");
}

QString TTextosMsg::avisoErroLongo(const QString &arquivo) {
    // The file path is embedded verbatim between the two fixed sentences.
    return QStringLiteral(
               "\tHouve um erro, mas o tamanho da mensagem de erro ficou muito extensa e "
               "não pode ser exibida nesta tela. Ela foi gravada no arquivo ") +
           arquivo +
           QStringLiteral(" para que você possa analsá-la e tentar corrigir o problema. Abra esse "
                          "arquivo e analise seu conteúdo para verificar qual foi o erro que "
                          "ocorreu.\n\tCaso tenha dificuldades, contate seu suporte técnico para "
                          "orientações.");
}

} // namespace dialogs
