#pragma once
// The message dialog's styles: one per operation, each with its header
// caption, its buttons, its button faces and its colours.

#include <QString>
#include <QtGlobal>

namespace dialogs {

enum TEstiloMsg {
    emSucesso = 0,
    emErro = 1,
    emAvisoImportante = 2,
    emAvisoOutros = 3,
    emConfirmacaoSimples = 4,
    emConfirmacaoAtencao = 5,
    emConfirmacaoErro = 6,
    emAvisoHelps = 7,
    emPedidoInformacao = 8,
};

// Colours are 0xRRGGBB.
struct TCoresEstilo {
    quint32 corpo;        // message area, window, body and the two bottom lines
    quint32 texto;        // message text
    quint32 legenda;      // header caption
    quint32 rodapeInicio; // button bar gradient, top
    quint32 rodapeFim;    // button bar gradient, bottom
    quint32 cabecalhoInicio;
    quint32 cabecalhoFim;
};

namespace cores {
// Dark text on the olive body of AvisoOutros.
inline constexpr quint32 TextoAvisoOutros = 0x000000;
// Light caption on the dark blue header of PedidoInformacao.
inline constexpr quint32 LegendaPedidoInformacao = 0xFFFFFF;

inline constexpr quint32 TextoPressioneTecla = 0xB4B465;
inline constexpr quint32 FundoValor = 0xFDF7FA;
inline constexpr quint32 FundoData = 0xFCEFF7;
inline constexpr quint32 FaixaSuporte = 0x400000;
inline constexpr quint32 LinkSuporte = 0x00FFFF;
inline constexpr quint32 AvisoCapsLockTexto = 0xFF0000;
inline constexpr quint32 AvisoCapsLockFundo = 0xFFFF00;
inline constexpr quint32 LegendaBotao = 0xFFFF00;

// Button faces: set 1 maroon, set 2 olive; normal and under the pointer.
inline constexpr quint32 Face1Normal = 0x784141;
inline constexpr quint32 Face1Hover = 0xA37979;
inline constexpr quint32 Face2Normal = 0x8A9543;
inline constexpr quint32 Face2Hover = 0xADBE39;
} // namespace cores

class TEstilos {
public:
    static TCoresEstilo cores(TEstiloMsg estilo);
    static QString legenda(TEstiloMsg estilo);
    // True when the style asks yes or no (BotUm and BotTres); the others show
    // the single BotDois.
    static bool mostraSimNao(TEstiloMsg estilo);
    // The face set (1 or 2) of the style's buttons.
    static int conjuntoFaces(TEstiloMsg estilo);
};

} // namespace dialogs
