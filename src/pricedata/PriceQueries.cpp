#include "PriceQueries.h"

#include <array>

namespace pricedata {

const char PriceStatement[] =
    "SELECT PR.PRECO, P.DESCRICAO DESCR_PRODUTO, P.CODIGOBARRAS, "
    "T.CODIGO ||'-'|| T.DESCRICAO COD_DESCR_TAB "
    "FROM PRECOS_PROD_SERV PR "
    "JOIN PRODUTOS P ON P.CODIGO=PR.PRODUTO "
    "JOIN TABS_PRECOS_PROD_SERV T ON T.CODIGO=PR.TABELA "
    "WHERE PR.TIPOPRODUTO='P' AND P.ATIVO='S' AND T.ATIVO='S' AND T.TABPADRAO='S' "
    "AND PR.FILIAL=? AND T.FILIAL=? "
    "AND P.CODIGOBARRAS<>'' AND P.CODIGOBARRAS IS NOT NULL";

const char BranchStatement[] = "SELECT FILIAL FROM DIVERSOS WHERE FILIAL=?";

namespace {

// The branch column holds 32-bit integers: any other text names no branch
// (and would only make the database raise a conversion error).
bool isBranchNumber(const QString &filial) {
    bool ok = false;
    filial.trimmed().toInt(&ok);
    return ok;
}

} // namespace

PriceTable loadPriceTable(FbConnection &connection, const QString &filial, std::size_t expectedRows,
                          std::size_t expectedTextBytes) {
    if (!isBranchNumber(filial))
        return PriceTable::Builder().finish();
    using C = FbConnection::Column;
    static constexpr std::array columns{C::Fixed4, C::Text, C::Text, C::Text};
    PriceTable::Builder builder;
    // A little more than last time, so a table that grew a bit still fits.
    builder.reserve(expectedRows + expectedRows / 16, expectedTextBytes + expectedTextBytes / 16);
    connection.select(QString::fromLatin1(PriceStatement), {filial, filial}, columns,
                      [&builder](const FbConnection::Row &row) {
                          builder.add(row.fixed4(0), row.text(1), row.text(2), row.text(3));
                      });
    return builder.finish();
}

bool branchExists(FbConnection &connection, const QString &filial) {
    if (!isBranchNumber(filial))
        return false;
    static constexpr std::array columns{FbConnection::Column::Text};
    bool found = false;
    connection.select(QString::fromLatin1(BranchStatement), {filial}, columns,
                      [&found](const FbConnection::Row &) { found = true; });
    return found;
}

} // namespace pricedata
