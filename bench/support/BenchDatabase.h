#pragma once
// The benchmarks' system folder on the local Firebird server: a database of
// 1,000,000 prices and the connection settings that reach it.

#include <QString>

namespace bench {

// Makes `folder`'s Dados/ACERVO.FDB with scripts/make-acervo.sh when it is
// missing (a few minutes), and writes the folder's Conexao.ini for the local
// server when it has none. Raises util::Error when either fails.
void makeBenchDatabase(const QString &folder);

} // namespace bench
