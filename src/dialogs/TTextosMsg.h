#pragma once
// The message dialog's own texts: button captions, the press-any-key line and
// its countdown, and the name and notice of the file that keeps an error too
// long for the window.

#include <QDate>
#include <QLocale>
#include <QString>

namespace dialogs {

class TTextosMsg {
public:
    static QString okEnter() { return QStringLiteral("OK (enter)"); }
    static QString pressioneTecla() {
        return QStringLiteral("Pressione qualquer tecla para continuar... ");
    }
    static QString capsLockLigado() { return QStringLiteral("CAPS Lock está ligado"); }
    static QString acionaSuporte() { return QStringLiteral("F1 aciona suporte"); }

    // An affirmative caption under 10 characters gets " (enter)".
    static QString legendaBotUm(const QString &legenda);
    // A negative caption under 12 characters gets " (ESC)".
    static QString legendaBotTres(const QString &legenda);

    // The press-any-key line after a countdown tick: "...continuar...2. ".
    static QString contagem(int segundosRestantes);

    // Errors longer than this many characters go to a file.
    static constexpr int LimiteErro = 1000;

    // <pasta>Temp<sep>LongErr<digits of the date in the locale's short
    // format>.txt. `pastaPrograma` ends with a separator.
    static QString arquivoErroLongo(const QString &pastaPrograma, const QDate &data,
                                    const QLocale &local);
    // The notice shown in place of a long error, naming its file.
    static QString avisoErroLongo(const QString &arquivo);
};

} // namespace dialogs
