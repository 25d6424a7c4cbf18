/*
 * Runs two start checks in order: GerenciadorMORV.exe must exist as a file in the system folder,
 * and the connection kind must be fcServidor. The first failure shows its message and returns
 * false.
 */
#include "StartupChecks.h"

#include "dialogs/MostraErro.h"

#include <QFileInfo>

namespace pricedata {

bool VerificaAmbiente(const QString &systemFolder, TFormaConexao kind) {
    // The folder is joined without adding a separator, so `systemFolder` must already end in one.
    if (!QFileInfo(systemFolder + QStringLiteral("GerenciadorMORV.exe")).isFile()) {
        dialogs::MostraErro(QStringLiteral("Gerenciador MORV não encontrado em ") + systemFolder);
        return false;
    }
    if (kind != fcServidor) {
        dialogs::MostraErro(
            QStringLiteral("O tipo de conexão com o banco de dados MORV que foi configurada no seu "
                           "último acesso ao MORV, não permite o uso do varev udivur."));
        return false;
    }
    return true;
}

} // namespace pricedata
