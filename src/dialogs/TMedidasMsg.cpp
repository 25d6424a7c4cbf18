/*
 * Pure static arithmetic with no state: largura combines the line-break count with the length
 * step, alturaJanela sums the part heights, and centraliza computes a position without moving
 * anything.
 */
#include "TMedidasMsg.h"

#include "ContaOcorrencias.h"

#include <array>
#include <utility>

namespace dialogs {

int TMedidasMsg::passoLargura(qsizetype comprimento) {
    // Upper length of each step; 601-650 and 801-850 keep the step before.
    static constexpr std::array<std::pair<int, int>, 17> passos{{
        {99, 0},
        {150, 1},
        {200, 2},
        {250, 3},
        {300, 4},
        {350, 5},
        {400, 6},
        {450, 7},
        {500, 8},
        {550, 9},
        {600, 10},
        {650, 10},
        {700, 11},
        {750, 12},
        {800, 13},
        {850, 13},
        {900, 14},
    }};
    // Linear scan of ascending bounds; a 420-character message passes 99 through 400 and stops at
    // 450, giving step 7.
    for (const auto &[ate, passo] : passos) {
        if (comprimento <= ate)
            return passo;
    }
    // Over 900 characters the step stays at 15.
    return 15;
}

int TMedidasMsg::quebrasDeLinha(const QString &mensagem) {
    return ContaOcorrencias(QStringLiteral("\n"), mensagem);
}

int TMedidasMsg::largura(const QString &mensagem) {
    // A 420-character message with 2 line breaks gives 320 + 20 + 49 = 389.
    return LarguraBase + LarguraPorQuebra * quebrasDeLinha(mensagem) +
           LarguraPorPasso * passoLargura(mensagem.size());
}

int TMedidasMsg::alturaTexto(int alturaLinha, int linhas) {
    // For 16 px lines and 3 lines: 16 * 4 + 10 = 74.
    return alturaLinha * (linhas + 1) + 10;
}

int TMedidasMsg::alturaJanela(const Partes &p) {
    // The 10 px margin is always added; the support line adds 20 more.
    return p.cabecalho + p.corpo + p.pressione + p.extra + p.capsLock + p.barraBotoes + 10 +
           (p.suporte ? 20 : 0);
}

QPoint TMedidasMsg::centraliza(const QRect &controle, const QSize &container, int modo,
                               bool vertical) {
    QPoint pos = controle.topLeft();
    if (vertical)
        pos.setY((container.height() - controle.height()) / 2);
    // Container width 300 and control width 80 give metade 150, so mode 0 yields x 35, mode 1 x
    // 185 and mode 2 x 110.
    const int metade = container.width() / 2;
    switch (modo) {
    case 0:
        pos.setX((metade - controle.width()) / 2);
        break;
    case 1:
        pos.setX(metade + (metade - controle.width()) / 2);
        break;
    case 2:
        pos.setX((container.width() - controle.width()) / 2);
        break;
    default:
        // An unknown mode keeps the original x, though vertical may still have changed the top.
        break;
    }
    return pos;
}

} // namespace dialogs
