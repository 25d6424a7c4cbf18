/*
 * Builds the database with an external script and writes the connection settings, each only when
 * its file is missing, so a later call that finds both does nothing.
 */
#include "BenchDatabase.h"

#include "util/AtomicFile.h"
#include "util/Error.h"

#include <QFile>
#include <QProcess>
#include <cstdio>

namespace bench {

void makeBenchDatabase(const QString &folder) {
    // `folder` is joined to the file names directly, so it must end with a separator.
    if (!QFile::exists(folder + QStringLiteral("Dados/ACERVO.FDB"))) {
        std::printf("making %s with 1,000,000 prices (a few minutes)...\n", qPrintable(folder));
        std::fflush(stdout);
        if (QProcess::execute(QStringLiteral(PS_SOURCE_DIR "/scripts/make-acervo.sh"),
                              {folder, QStringLiteral("bench"), QStringLiteral("1000000")}) != 0)
            throw util::Error(QStringLiteral("cannot make the bench database in ") + folder);
    }
    const QString settings = folder + QStringLiteral("Conexao.ini");
    if (!QFile::exists(settings))
        util::writeFileAtomically(settings,
                                  "[Params]\r\nServer=127.0.0.1\r\n[Outros]\r\nTipoCon=1\r\n");
}

} // namespace bench
