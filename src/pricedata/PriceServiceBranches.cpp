/*
 * Forwards each branch-change request to the referenced PriceService, which it does not own; the
 * connection kind is read directly from the service's VCon.
 */
#include "PriceServiceBranches.h"

#include "pricedata/PriceService.h"

namespace pricedata {

bool PriceServiceBranches::branchExists(const QString &filial) {
    return service_.branchExists(filial);
}

void PriceServiceBranches::setVFilialAtual(const QString &filial) {
    service_.setVFilialAtual(filial);
}

TFormaConexao PriceServiceBranches::connectionKind() const {
    return service_.VCon.FTipoCon;
}

void PriceServiceBranches::AtualizaPrecos() {
    service_.AtualizaPrecos();
}

} // namespace pricedata
