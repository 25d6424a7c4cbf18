/*
 * Keeps the current branch in step across DadosDiversos.ini, the database object and the branch
 * field. Start-up only reads the file. Both handlers set the branch on the database, write it to
 * the file, and reload prices only when VerificaAmbiente passes.
 */
#include "BranchSelection.h"

#include "dialogs/MessageService.h"
#include "pricedata/IniValue.h"
#include "pricedata/StartupChecks.h"

namespace pricedata {

namespace {

const QString Section = QStringLiteral("VidarAdeduz");
const QString Key = QStringLiteral("Filial");
const QString DefaultBranch = QStringLiteral("1");

} // namespace

BranchSelection::BranchSelection(BranchDatabase &database,
                                 std::function<void(const QString &)> showBranch)
    : database_(database)
    , showBranch_(std::move(showBranch)) {}

QString BranchSelection::iniPath() const {
    // systemFolder_ has to end with a separator. Before LeFilialAtual it is empty and this yields
    // the bare file name.
    return systemFolder_ + QStringLiteral("DadosDiversos.ini");
}

QString BranchSelection::LeFilialAtual(const QString &systemFolder) {
    systemFolder_ = systemFolder;
    const QString filial = LeIni(iniPath(), Section, Key, DefaultBranch);
    database_.setVFilialAtual(filial);
    showBranch_(filial);
    return filial;
}

void BranchSelection::EditFilialExit(const QString &fieldText) {
    // A non-empty field changes nothing here; only the save button checks and stores it.
    if (!fieldText.isEmpty())
        return;
    database_.setVFilialAtual(DefaultBranch);
    showBranch_(DefaultBranch);
    // The field's empty text is replaced before storing, so the file never receives an empty
    // branch.
    useBranch(DefaultBranch);
}

void BranchSelection::BotGravarFilialClick(const QString &fieldText) {
    QString filial = fieldText;
    // branchExists may throw before any state changes.
    if (!database_.branchExists(filial)) {
        dialogs::messages().Erro(QStringLiteral("Filial não existe no banco de dados."));
        // For example, an unknown "99" leaves the field showing "1", and "1" is stored.
        filial = DefaultBranch;
        showBranch_(filial);
    }
    database_.setVFilialAtual(filial);
    useBranch(filial);
}

void BranchSelection::useBranch(const QString &filial) {
    GravaIni(iniPath(), Section, Key, filial);
    if (VerificaAmbiente(systemFolder_, database_.connectionKind()))
        database_.AtualizaPrecos();
}

} // namespace pricedata
