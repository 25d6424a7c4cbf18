#include "TVarConexao.h"

#include "dialogs/MostraErro.h"
#include "util/Error.h"
#include "util/IniFile.h"
#include "util/TextFunctions.h"

namespace pricedata {

namespace {

const QString localServer = QStringLiteral("127.0.0.1");

// Keeps only the ASCII digits, in order: "U-12a3" gives "123", and text without digits gives an
// empty string.
QString digitsOf(const QString &text) {
    QString digits;
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    return digits;
}

} // namespace

TFormaConexao IntToFormaConexao(qint16 value) {
    // Any ordinal outside the enum's first and last values, such as -1 or 9, maps to fcNull.
    if (value < fcNull || value > fcEstLocalMulti)
        return fcNull;
    return static_cast<TFormaConexao>(value);
}

bool CarregaConexao(TVarConexao &con, const QString &pasta, const QString &arquivo) {
    const QString path = pasta + arquivo;
    // A file that cannot be read tells no more than a missing one: the
    // connection kind stays unknown and the operator is told so below.
    util::IniFile ini = util::IniFile::fromBytes({}, path);
    try {
        ini = util::IniFile(path);
    } catch (const util::Error &) {
    }
    con.FServer = ini.readString(u"Params", u"Server", localServer);
    con.FUserMulti = digitsOf(ini.readString(u"Outros", u"UserMulti"));
    const QString tipo = ini.readString(u"Outros", u"TipoCon");
    con.FPathServer = ini.readString(u"Outros", u"PathServer", QStringLiteral("C:\\SistemaMORV\\"));
    bool isNumber = false;
    // Empty or non-numeric text fails toInt, and so does "0" in effect; "", "abc" and "0" all end
    // as port 3050.
    con.FPorta = ini.readString(u"Firebird", u"Porta").toInt(&isNumber);
    if (!isNumber || con.FPorta == 0)
        con.FPorta = 3050;
    con.FUserFB = QStringLiteral("QNHFZRRFND");
    con.FPassUserFB = QStringLiteral("t58%h603");

    const QChar first = tipo.isEmpty() ? QChar() : tipo.front();
    // Only the first character counts: "4x" gives 4, "12" gives 1, and "" or "A" give 0, which is
    // fcNull.
    const qint16 ordinal =
        first >= QLatin1Char('0') && first <= QLatin1Char('9') ? first.unicode() - u'0' : 0;
    con.FTipoCon = IntToFormaConexao(ordinal);

    if (con.FTipoCon == fcEstComServerLinuxMulti)
        con.FPathServer = util::TrocaUltimoCaractere(con.FPathServer, QStringLiteral("\\"),
                                                     QStringLiteral("/"), false);
    if (con.FTipoCon == fcNull) {
        dialogs::MostraErro(QStringLiteral(
            "Não foi possível estabelecer o tipo da conexão. É provável que o arquivo "
            "Conexao.ini tenha sido excluído ou alterado. Revise as configurações de conexão "
            "desta máquina ou entre em contato com seu suporte."));
        return false;
    }
    if ((con.FTipoCon == fcServidor || con.FTipoCon == fcServidorMulti) &&
        (con.FServer.isEmpty() || !localServer.contains(con.FServer))) {
        con.FServer = localServer;
        ini.writeString(u"Params", u"Server", localServer);
        // The corrected value reaches disk only through save.
        ini.save();
    }
    return true;
}

} // namespace pricedata
