#pragma once
// The running server's answer to what a branch change asks of the price data:
// the price service's branch query, current branch, connection kind and
// reload.

#include "pricedata/BranchSelection.h"

namespace pricedata {

class PriceService;

class PriceServiceBranches final : public BranchDatabase {
public:
    explicit PriceServiceBranches(PriceService &service)
        : service_(service) {}
    bool branchExists(const QString &filial) override;
    void setVFilialAtual(const QString &filial) override;
    TFormaConexao connectionKind() const override;
    void AtualizaPrecos() override;

private:
    PriceService &service_;
};

} // namespace pricedata
