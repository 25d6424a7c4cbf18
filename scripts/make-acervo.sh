#!/usr/bin/env bash
# Creates the management system's database <system folder>/Dados/ACERVO.FDB on
# the local Firebird server (scripts/services.d/firebird.sh start), with the
# tables the price server reads, and grants the server's database user the
# RDB$ADMIN role in it. An existing database there is replaced.
#
#   make-acervo.sh FOLDER demo          schema and demo data: two branches, two
#                                       price tables, a few thousand products
#   make-acervo.sh FOLDER schema [SQL]  schema, then the statements of the file SQL
#                                       (UTF-8 text)
#   make-acervo.sh FOLDER bench ROWS    schema and ROWS generated prices of branch 1
#                                       (13-digit codes, 40-character descriptions)
#
# The server runs as user firebird: every parent folder of FOLDER must be
# searchable by it. Needs root (or sudo) for the SYSDBA password.
set -euo pipefail
# shellcheck source=scripts/firebird-common.sh
. "$(dirname "$0")/firebird-common.sh"

folder=${1:?usage: make-acervo.sh FOLDER demo|schema [SQL]|bench ROWS}
mode=${2:?usage: make-acervo.sh FOLDER demo|schema [SQL]|bench ROWS}
arg=${3:-}


isql() {
    ISC_USER=SYSDBA ISC_PASSWORD=$(sysdba_password) isql-fb -q -b -ch UTF8 "$@"
}

case "$mode" in
demo | bench | schema) ;;
*)
    echo "make-acervo.sh: unknown mode $mode" >&2
    exit 2
    ;;
esac
if [ "$mode" = bench ] && ! [[ "$arg" =~ ^[0-9]+$ ]]; then
    echo "make-acervo.sh: bench needs a number of rows" >&2
    exit 2
fi
if [ "$mode" = schema ] && [ -n "$arg" ] && [ ! -r "$arg" ]; then
    echo "make-acervo.sh: cannot read $arg" >&2
    exit 2
fi

mkdir -p "$folder"
folder=$(cd "$folder" && pwd)
chmod 0755 "$folder"
# The server opens the file as user firebird: it must reach every folder above.
dir=$folder
while [ "$dir" != / ]; do
    if ! "${SUDO[@]}" runuser -u firebird -- test -x "$dir"; then
        echo "make-acervo.sh: user firebird cannot reach $dir (make it searchable, e.g. chmod o+x)" >&2
        exit 1
    fi
    dir=$(dirname "$dir")
done
dados=$folder/Dados
mkdir -p "$dados"
"${SUDO[@]}" chown firebird:firebird "$dados"
chmod 0775 "$dados"
db=$dados/ACERVO.FDB
dsn="$host/$port:$db"

if [ -e "$db" ]; then
    isql "$dsn" <<<"DROP DATABASE;" >/dev/null 2>&1 || "${SUDO[@]}" rm -f "$db"
fi

isql <<SQL
CREATE DATABASE '$dsn' USER 'SYSDBA' PASSWORD '$(sysdba_password)' PAGE_SIZE 8192
  DEFAULT CHARACTER SET WIN1252;
CREATE TABLE DIVERSOS (
  FILIAL INTEGER NOT NULL PRIMARY KEY,
  NOME VARCHAR(60));
CREATE TABLE PRODUTOS (
  CODIGO INTEGER NOT NULL PRIMARY KEY,
  DESCRICAO VARCHAR(100),
  CODIGOBARRAS VARCHAR(20),
  ATIVO CHAR(1) DEFAULT 'S');
CREATE TABLE TABS_PRECOS_PROD_SERV (
  CODIGO INTEGER NOT NULL PRIMARY KEY,
  DESCRICAO VARCHAR(60),
  ATIVO CHAR(1) DEFAULT 'S',
  TABPADRAO CHAR(1) DEFAULT 'N',
  FILIAL INTEGER);
CREATE TABLE PRECOS_PROD_SERV (
  CODIGO INTEGER NOT NULL PRIMARY KEY,
  PRODUTO INTEGER NOT NULL,
  TABELA INTEGER NOT NULL,
  TIPOPRODUTO CHAR(1) DEFAULT 'P',
  FILIAL INTEGER,
  PRECO NUMERIC(18,4));
CREATE INDEX IX_PRECOS_TABELA ON PRECOS_PROD_SERV (TABELA);
CREATE INDEX IX_PRECOS_PRODUTO ON PRECOS_PROD_SERV (PRODUTO);
GRANT RDB\$ADMIN TO $db_user;
COMMIT;
SQL

demo_sql() {
    cat <<'SQL'
INSERT INTO DIVERSOS VALUES (1, 'Matriz');
INSERT INTO DIVERSOS VALUES (2, 'Filial Centro');
INSERT INTO TABS_PRECOS_PROD_SERV VALUES (1, 'VAREJO MATRIZ', 'S', 'S', 1);
INSERT INTO TABS_PRECOS_PROD_SERV VALUES (2, 'VAREJO CENTRO', 'S', 'S', 2);
SQL
    awk 'BEGIN {
        n = split("Arroz agulhinha|Feijão carioca|Feijão preto|Açúcar refinado|Café torrado e moído|Macarrão espaguete|Óleo de soja|Leite integral|Leite condensado|Pão de forma|Farinha de trigo|Farinha de mandioca|Biscoito recheado|Biscoito cream cracker|Manteiga com sal|Queijo muçarela|Presunto cozido|Água mineral|Suco de laranja|Refrigerante de guaraná|Sabão em pó|Detergente líquido|Amaciante de roupas|Papel higiênico|Creme dental|Sabonete|Xampu|Achocolatado em pó|Molho de tomate|Extrato de tomate|Maionese|Requeijão cremoso|Iogurte de morango|Sardinha em lata|Atum ralado|Milho verde|Ervilha em conserva|Azeite de oliva|Vinagre de maçã|Sal refinado|Fubá mimoso|Aveia em flocos|Granola|Chocolate ao leite|Balas de goma|Salgadinho de milho|Pipoca de micro-ondas|Café solúvel|Chá mate|Mel de abelha", item, "|")
        m = split("Bom Preço|Sabor do Sul|Estrela|Campo Verde|Dona Júlia|São João|Tradição|Primavera|Aurora|Boa Mesa", marca, "|")
        k = split("200 g|500 g|1 kg|2 kg|5 kg|350 ml|1 l|2 l|12 unidades|pacote econômico", tam, "|")
        seed = 12345
        for (i = 1; i <= 3000; i++) {
            d = item[(i - 1) % n + 1] " " marca[int((i - 1) / n) % m + 1] " " tam[int((i - 1) / (n * m)) % k + 1]
            code = sprintf("789%09d", 100000 + i * 37)
            sum = 0
            for (j = 1; j <= 12; j++) sum += substr(code, j, 1) * ((j % 2) ? 1 : 3)
            code = code (10 - sum % 10) % 10
            seed = (seed * 1103515245 + 12345) % 2147483648
            cents = 199 + seed % 4800
            printf "INSERT INTO PRODUTOS VALUES (%d, '\''%s'\'', '\''%s'\'', '\''S'\'');\n", i, d, code
            printf "INSERT INTO PRECOS_PROD_SERV VALUES (%d, %d, 1, '\''P'\'', 1, %d.%02d);\n", 2 * i - 1, i, int(cents / 100), cents % 100
            printf "INSERT INTO PRECOS_PROD_SERV VALUES (%d, %d, 2, '\''P'\'', 2, %d.%02d);\n", 2 * i, i, int(cents * 105 / 10000), int(cents * 105 / 100) % 100
        }
    }'
    echo "COMMIT;"
}

bench_sql() {
    cat <<SQL
INSERT INTO DIVERSOS VALUES (1, 'Matriz');
INSERT INTO TABS_PRECOS_PROD_SERV VALUES (1, 'VAREJO MATRIZ', 'S', 'S', 1);
SET TERM ^;
EXECUTE BLOCK AS
  DECLARE i INTEGER = 1;
BEGIN
  WHILE (i <= $arg) DO
  BEGIN
    INSERT INTO PRODUTOS VALUES (:i,
      'Produto de teste ' || LPAD(:i, 7, '0') || ' embalagem 500 g',
      '789' || LPAD(:i, 10, '0'), 'S');
    INSERT INTO PRECOS_PROD_SERV VALUES (:i, :i, 1, 'P', 1, MOD(:i * 7919, 1000000) / 100.0);
    i = i + 1;
  END
END^
SET TERM ;^
COMMIT;
SQL
}

case "$mode" in
demo) demo_sql | isql "$dsn" ;;
bench) bench_sql | isql "$dsn" ;;
schema) [ -z "$arg" ] || isql "$dsn" -i "$arg" ;;
esac
echo "$db"
