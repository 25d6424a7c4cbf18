#pragma once
// The message dialog's size rules: the width from the message's length and
// line breaks, the height of the message text, the window's height from its
// visible parts, and the placement of a control inside its container.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace dialogs {

class TMedidasMsg {
public:
    static constexpr int LarguraBase = 320;
    static constexpr int LarguraPorQuebra = 10;
    static constexpr int LarguraPorPasso = 7;
    static constexpr int AlturaMinima = 150;

    // Width step for a message of `comprimento` characters (0 to 15). The
    // step never falls as the message grows.
    static int passoLargura(qsizetype comprimento);

    // Line breaks of a message: every LF, whether it ends a CR LF pair or
    // stands alone as Qt code writes it.
    static int quebrasDeLinha(const QString &mensagem);

    // Window width for a message: 320 + 10 per line break + 7 per step.
    static int largura(const QString &mensagem);

    // Height of the message area for `linhas` displayed lines: one spare line
    // and 10 px beyond the text.
    static int alturaTexto(int alturaLinha, int linhas);

    // Heights of the window's parts; a hidden part counts 0.
    struct Partes {
        int cabecalho = 0;
        int corpo = 0;       // message area, plus the input strip when shown
        int pressione = 0;   // press-any-key line
        int extra = 0;       // extra-information line
        int capsLock = 0;    // caps-lock notice
        int barraBotoes = 0; // button bar, when the footer is shown
        bool suporte = false;
    };
    // The window height before the 150 px floor is applied.
    static int alturaJanela(const Partes &partes);

    // Where a control of geometry `controle` goes inside a container whose
    // client area is `container`. Mode 0: middle of the left half; 1: middle
    // of the right half; 2: middle; any other: left unchanged. `vertical`
    // also centres the top. Divisions truncate toward zero.
    static QPoint centraliza(const QRect &controle, const QSize &container, int modo,
                             bool vertical);
};

} // namespace dialogs
