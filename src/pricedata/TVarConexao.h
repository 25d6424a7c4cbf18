#pragma once
// The management system's connection settings for this machine, read from
// Conexao.ini in the system folder: which kind of machine this is and how it
// reaches the Firebird database.

#include <QString>
#include <QtGlobal>

namespace pricedata {

// Ordinals 0 to 7 are the values the management system writes as TipoCon.
enum TFormaConexao {
    fcNull = 0,
    fcServidor = 1,
    fcEstLocal = 2,
    fcEstWeb = 3,
    fcServidorMulti = 4,
    fcEstWebMulti = 5,
    fcEstComServerLinuxMulti = 6,
    fcEstLocalMulti = 7,
};

struct TVarConexao {
    QString FServer;
    QString FUserMulti; // digits only; the Dados sub-folder of the Multi kinds
    QString FUserFB;
    QString FPassUserFB;
    QString FPathServer; // the system folder as the server sees it
    qint32 FPorta = 0;
    TFormaConexao FTipoCon = fcNull;
};

// The kind with that ordinal; fcNull outside 0..7.
TFormaConexao IntToFormaConexao(qint16 value);

// Fills `con` from the INI file `pasta` + `arquivo` (a missing file reads as
// defaults). A file that names no usable kind shows the "Houve um erro" box
// and gives false. A server kind that names another host than this machine is
// corrected to 127.0.0.1 in `con` and in the file; a failed write raises
// util::Error.
bool CarregaConexao(TVarConexao &con, const QString &pasta, const QString &arquivo);

} // namespace pricedata
