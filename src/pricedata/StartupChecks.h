#pragma once
// The checks made before the price service starts and before every reload a
// branch change asks for: the management program must be installed in the
// system folder, and this machine must be the database server.

#include "pricedata/TVarConexao.h"

#include <QString>

namespace pricedata {

// True when both checks pass. The first that fails shows its message in the
// "Houve um erro" box and gives false. Keeps no state: every call checks and
// tells again.
bool VerificaAmbiente(const QString &systemFolder, TFormaConexao kind);

} // namespace pricedata
