/*
 * Maps each message style to its colours, header caption, button layout and face set. Every style
 * in the enum is listed, and a value outside the enum falls back to the error colours and to an
 * empty caption.
 */
#include "TEstiloMsg.h"

namespace dialogs {

// Values go in the field order of TCoresEstilo: body, text, caption, footer start and end, header
// start and end.
TCoresEstilo TEstilos::cores(TEstiloMsg estilo) {
    switch (estilo) {
    case emSucesso:
        return {0x134F1A, 0xFFFFFF, 0xFFFF00, 0x071D0A, 0x13511A, 0x071D0A, 0x13511A};
    case emErro:
    // An error and a confirmation after an error share the same colours; only their captions
    // differ.
    case emConfirmacaoErro:
        return {0xDF0000, 0xFFFFFF, 0xFFFFFF, 0xA60000, 0x4F0000, 0xA60000, 0x4F0000};
    case emAvisoImportante:
        return {0x9D0000, 0xFFFF00, 0xFFFFFF, 0xA60000, 0x4F0000, 0x3E3E37, 0x23231F};
    case emAvisoOutros:
        return {0x939300, cores::TextoAvisoOutros, 0xFFFF00, 0x2F2F00, 0x848400, 0x2F2F00,
                0x848400};
    case emConfirmacaoSimples:
        return {0xB3AE75, 0x000040, 0xFFFF00, 0x564D14, 0x8F7E21, 0x564D14, 0x8F7E21};
    case emConfirmacaoAtencao:
        return {0x9D0000, 0xFFFF00, 0xFFFFFF, 0xA60000, 0x4F0000, 0xA60000, 0x4F0000};
    case emAvisoHelps:
        return {0xC6FFE2, 0x000000, 0xFFFF00, 0x132D48, 0x70A2D8, 0x132D48, 0x70A2D8};
    case emPedidoInformacao:
        return {0x4377CD, 0xFFFFFF, cores::LegendaPedidoInformacao, 0x000082, 0x000040,
                0x000082, 0x000040};
    }
    // Reached only for values outside the enum, which then get the error colours.
    return cores(emErro);
}

QString TEstilos::legenda(TEstiloMsg estilo) {
    switch (estilo) {
    case emSucesso:
        return QStringLiteral("SUCESSO");
    case emErro:
        return QStringLiteral("OCORREU UM ERRO");
    case emAvisoImportante:
    case emAvisoOutros:
        return QStringLiteral("MUITA ATENÇÃO");
    case emConfirmacaoSimples:
        return QStringLiteral("PEDIDO DE CONFIRMAÇÃO");
    case emConfirmacaoAtencao:
        return QStringLiteral("ATENÇÃO - CONFIRMAÇÃO");
    case emConfirmacaoErro:
        return QStringLiteral("ATENÇÃO - HOUVE UM ERRO");
    case emAvisoHelps:
        return QStringLiteral("INFORMAÇÃO");
    case emPedidoInformacao:
        return QStringLiteral("PEDIDO DE INFORMAÇÃO");
    }
    // A value outside the enum gives an empty caption.
    return {};
}

bool TEstilos::mostraSimNao(TEstiloMsg estilo) {
    // The three confirmation styles are the only ones that ask yes or no.
    return estilo == emConfirmacaoSimples || estilo == emConfirmacaoAtencao ||
           estilo == emConfirmacaoErro;
}

int TEstilos::conjuntoFaces(TEstiloMsg estilo) {
    // Olive faces for AvisoOutros, ConfirmacaoSimples and ConfirmacaoAtencao; maroon for every
    // other style.
    return (estilo == emAvisoOutros || estilo == emConfirmacaoSimples ||
            estilo == emConfirmacaoAtencao)
               ? 2
               : 1;
}

} // namespace dialogs
