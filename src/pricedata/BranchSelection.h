#pragma once
// The current branch: read from DadosDiversos.ini at start-up, changed from
// the branch panel, where a new branch is verified against the database,
// stored, and its prices loaded at once when the start-up checks pass.

#include "pricedata/TVarConexao.h"

#include <QString>
#include <functional>

namespace pricedata {

// What a branch change asks of the price data. The running server answers
// it with its PriceService.
class BranchDatabase {
public:
    virtual ~BranchDatabase() = default;
    // Whether the database knows the branch; the branch is bound as a
    // parameter. A database error raises util::Error.
    virtual bool branchExists(const QString &filial) = 0;
    virtual void setVFilialAtual(const QString &filial) = 0;
    virtual TFormaConexao connectionKind() const = 0;
    // Reloads the current branch's prices.
    virtual void AtualizaPrecos() = 0;
};

class BranchSelection {
public:
    // `showBranch` puts a branch into the branch field.
    BranchSelection(BranchDatabase &database, std::function<void(const QString &)> showBranch);

    // Start-up, before either handler runs: the system folder (ending with a
    // separator) is fixed, and the branch of its DadosDiversos.ini ("1" when
    // absent) becomes the current branch and is shown. Writes nothing.
    QString LeFilialAtual(const QString &systemFolder);

    // The branch field lost the focus holding `fieldText`: an empty field
    // becomes branch 1 (stored, checked, reloaded) without asking the
    // database.
    void EditFilialExit(const QString &fieldText);

    // The save button: verifies the field's branch (an unknown one falls back
    // to 1 after an error dialog), stores it and reloads when the checks
    // pass. A failing branch query raises util::Error before anything is
    // changed.
    void BotGravarFilialClick(const QString &fieldText);

    QString iniPath() const;

private:
    void useBranch(const QString &filial);

    BranchDatabase &database_;
    QString systemFolder_;
    std::function<void(const QString &)> showBranch_;
};

} // namespace pricedata
