// The message dialog's rules that need no window: width and placement, the
// counting of occurrences, button captions and texts, and what a request
// for a value accepts.

#include "dialogs/ContaOcorrencias.h"
#include "dialogs/TMedidasMsg.h"
#include "dialogs/TRegrasPedido.h"
#include "dialogs/TTextosMsg.h"

#include <QTest>

using namespace dialogs;

Q_DECLARE_METATYPE(dialogs::TFormatoPedidoInformacao)

namespace {

// `comprimento` characters in all, `quebras` of them CR LF pairs spread out.
QString mensagem(int comprimento, int quebras = 0) {
    // The filler is shortened by two per break so the total stays `comprimento`. For example,
    // mensagem(120, 3) is 114 'x' with CR LF inserted at 5, 10 and 15, 120 characters in all. It
    // requires comprimento >= 2 * quebras.
    QString texto(comprimento - 2 * quebras, QLatin1Char('x'));
    for (int i = 0; i < quebras; ++i)
        texto.insert((i + 1) * 5, QStringLiteral("\r\n"));
    return texto;
}

// A fixed locale is passed explicitly to each rule under test, so results do not depend on the
// machine's default.
const QLocale ptBR(QLocale::Portuguese, QLocale::Brazil);

} // namespace

class TestMsgRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rows fit a width of 320 up to 99 characters and grow by 7 at thresholds such as 100,
    // 151, 651, 851 and 901. Each line break adds 10 on top: 120 characters with 3 CR LF give 327
    // + 3 × 10 = 357, and 5000 with 4 breaks give 425 + 40 = 465.
    void largura_data() {
        QTest::addColumn<QString>("msg");
        QTest::addColumn<int>("largura");
        QTest::newRow("empty") << QString() << 320;
        QTest::newRow("99") << mensagem(99) << 320;
        QTest::newRow("100") << mensagem(100) << 327;
        QTest::newRow("120 with 3 CR LF") << mensagem(120, 3) << 357;
        QTest::newRow("150") << mensagem(150) << 327;
        QTest::newRow("151") << mensagem(151) << 334;
        QTest::newRow("600") << mensagem(600) << 390;
        QTest::newRow("601 keeps the step") << mensagem(601) << 390;
        QTest::newRow("650 keeps the step") << mensagem(650) << 390;
        QTest::newRow("651") << mensagem(651) << 397;
        QTest::newRow("800") << mensagem(800) << 411;
        QTest::newRow("801 keeps the step") << mensagem(801) << 411;
        QTest::newRow("851") << mensagem(851) << 418;
        QTest::newRow("901") << mensagem(901) << 425;
        QTest::newRow("5000 with 4 CR LF") << mensagem(5000, 4) << 465;
        // Each bare LF adds 10 like a CR LF pair, so two give 320 + 20 = 340, while a lone CR adds
        // nothing.
        QTest::newRow("bare LF counts") << QStringLiteral("a\nb\nc") << 340;
        QTest::newRow("bare CR does not") << QStringLiteral("a\rb") << 320;
    }

    void largura() {
        QFETCH(QString, msg);
        QFETCH(int, largura);
        QCOMPARE(TMedidasMsg::largura(msg), largura);
    }

    // Walks every count from 1 to 1000, comparing each with the count before it, starting from
    // passoLargura(0); the failing count is printed as the message.
    void larguraNuncaDiminui() {
        for (int n = 1; n <= 1000; ++n)
            QVERIFY2(TMedidasMsg::passoLargura(n) >= TMedidasMsg::passoLargura(n - 1),
                     qPrintable(QString::number(n)));
    }

    // Overlapping matches count, so "aa" in "aaaa" is 3. An empty needle, an empty text or a
    // needle longer than the text yields 0, and the match is case-sensitive.
    void contaOcorrencias_data() {
        QTest::addColumn<QString>("procurado");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("total");
        QTest::newRow("line breaks") << "\r\n"
                                     << "a\r\nb\r\n\r\nc" << 3;
        QTest::newRow("overlapping") << "aa"
                                     << "aaaa" << 3;
        QTest::newRow("single char at the end") << "a"
                                                << "baa" << 2;
        QTest::newRow("whole text") << "a"
                                    << "a" << 1;
        QTest::newRow("case-sensitive") << "A"
                                        << "aaa" << 0;
        QTest::newRow("empty needle") << ""
                                      << "abc" << 0;
        QTest::newRow("empty text") << "a"
                                    << "" << 0;
        QTest::newRow("longer than text") << "abcd"
                                          << "abc" << 0;
    }

    void contaOcorrencias() {
        QFETCH(QString, procurado);
        QFETCH(QString, texto);
        QFETCH(int, total);
        QCOMPARE(ContaOcorrencias(procurado, texto), total);
    }

    void centraliza_data() {
        QTest::addColumn<QRect>("controle");
        QTest::addColumn<QSize>("container");
        QTest::addColumn<int>("modo");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<QPoint>("posicao");
        // The rows trace integer halves. The bar's left half is 525 / 2 = 262, so mode 0 gives
        // (262 − 109) / 2 = 76 and mode 1 adds the half to reach 338. Mode 2 centres on the whole
        // bar at (525 − 109) / 2 = 208, and vertical centring gives (45 − 28) / 2 = 8.
        const QRect botao(13, 2, 109, 28);
        const QSize barra(525, 45);
        QTest::newRow("left half") << botao << barra << 0 << true << QPoint(76, 8);
        QTest::newRow("right half") << botao << barra << 1 << true << QPoint(338, 8);
        QTest::newRow("middle") << botao << barra << 2 << true << QPoint(208, 8);
        // An unknown mode leaves x at the control's own 13; with vertical false, y stays at its
        // own 2.
        QTest::newRow("other mode keeps left") << botao << barra << 7 << true << QPoint(13, 8);
        QTest::newRow("no vertical keeps top") << botao << barra << 2 << false << QPoint(208, 2);
        // With a 100 × 27 container, (50 − 109) / 2 = −29.5 becomes −29, not −30, and (27 − 28) /
        // 2 becomes 0: division truncates toward zero rather than flooring.
        QTest::newRow("truncates toward zero")
            << botao << QSize(100, 27) << 0 << true << QPoint(-29, 0);
    }

    void centraliza() {
        QFETCH(QRect, controle);
        QFETCH(QSize, container);
        QFETCH(int, modo);
        QFETCH(bool, vertical);
        QFETCH(QPoint, posicao);
        QCOMPARE(TMedidasMsg::centraliza(controle, container, modo, vertical), posicao);
    }

    // Button one gets " (enter)" only while its caption has at most 9 characters, and button three
    // gets " (ESC)" at most 11. One character more leaves each caption exactly as given.
    void legendasBotoes_data() {
        QTest::addColumn<QString>("um");
        QTest::addColumn<QString>("tres");
        QTest::addColumn<QString>("legendaUm");
        QTest::addColumn<QString>("legendaTres");
        QTest::newRow("short") << "Sim"
                               << "Não"
                               << "Sim (enter)"
                               << "Não (ESC)";
        QTest::newRow("9 and 11") << "123456789"
                                  << "12345678901"
                                  << "123456789 (enter)"
                                  << "12345678901 (ESC)";
        QTest::newRow("10 and 12") << "1234567890"
                                   << "123456789012"
                                   << "1234567890"
                                   << "123456789012";
    }

    void legendasBotoes() {
        QFETCH(QString, um);
        QFETCH(QString, tres);
        QFETCH(QString, legendaUm);
        QFETCH(QString, legendaTres);
        QCOMPARE(TTextosMsg::legendaBotUm(um), legendaUm);
        QCOMPARE(TTextosMsg::legendaBotTres(tres), legendaTres);
    }

    void arquivoErroLongo() {
        const QDate data(2024, 4, 29);
        // The folder is given with its trailing slash; the expected path appends "Temp/LongErr",
        // the date digits and ".txt" directly after it.
        const QString pasta = QStringLiteral("/opt/morv/");
        // The pt-BR short date 29/04/2024 yields the digits 29042024.
        QCOMPARE(TTextosMsg::arquivoErroLongo(pasta, data, ptBR),
                 QStringLiteral("/opt/morv/Temp/LongErr29042024.txt"));
        // Only the digits of the locale's short date are kept.
        QCOMPARE(TTextosMsg::arquivoErroLongo(pasta, data,
                                              QLocale(QLocale::English, QLocale::UnitedStates)),
                 QStringLiteral("/opt/morv/Temp/LongErr42924.txt"));
        // The notice for a long error names the file the error was written to.
        QVERIFY(
            TTextosMsg::avisoErroLongo(QStringLiteral("/opt/morv/Temp/LongErr1.txt"))
                .contains(QStringLiteral("gravada no arquivo /opt/morv/Temp/LongErr1.txt para")));
    }

    // Integers must parse and be above 0: 0, negatives, trailing letters and 99999999999 all fail.
    // Decimals pass while above −1, with empty and unparsable text both read as 0. Dates must be
    // real days no earlier than 31/12/1899, and the untouched mask "//" fails.
    void aceita_data() {
        QTest::addColumn<TFormatoPedidoInformacao>("tipo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("aceito");
        QTest::newRow("text empty") << tfTexto << "" << false;
        QTest::newRow("text blank") << tfTexto << " " << true;
        QTest::newRow("password") << tfPass << "x" << true;
        QTest::newRow("password empty") << tfPass << "" << false;
        QTest::newRow("list item") << tfTextoLista << "Loja 1" << true;
        QTest::newRow("list none") << tfTextoLista << "" << false;
        QTest::newRow("integer 0") << tfInteiro << "0" << false;
        QTest::newRow("integer 5") << tfInteiro << "5" << true;
        QTest::newRow("integer negative") << tfInteiro << "-3" << false;
        QTest::newRow("integer garbage") << tfInteiro << "12a" << false;
        QTest::newRow("integer overflow") << tfInteiro << "99999999999" << false;
        QTest::newRow("decimal empty") << tfNumerico << "" << true;
        QTest::newRow("decimal zero") << tfNumerico << "0,00" << true;
        QTest::newRow("decimal -0.5") << tfNumerico << "-0,50" << true;
        QTest::newRow("decimal -0.99") << tfNumerico << "-0,99" << true;
        QTest::newRow("decimal -1") << tfNumerico << "-1,00" << false;
        QTest::newRow("decimal grouped") << tfNumerico << "-1.234,00" << false;
        QTest::newRow("decimal garbage reads 0") << tfNumerico << "abc" << true;
        QTest::newRow("date untouched") << tfData << "//" << false;
        QTest::newRow("date") << tfData << "15/03/2024" << true;
        QTest::newRow("date 30/12/1899") << tfData << "30/12/1899" << false;
        QTest::newRow("date 31/12/1899") << tfData << "31/12/1899" << true;
        QTest::newRow("date impossible") << tfData << "31/02/2024" << false;
        // A kind outside the enumeration is refused rather than handled like any listed kind.
        QTest::newRow("kind out of range") << TFormatoPedidoInformacao(7) << "x" << false;
    }

    void aceita() {
        QFETCH(TFormatoPedidoInformacao, tipo);
        QFETCH(QString, texto);
        QFETCH(bool, aceito);
        QCOMPARE(TRegrasPedido::aceita(tipo, texto, ptBR), aceito);
    }

    // A default is shown only when it carries a value: integers and decimals must be above 0 (0
    // and −2 hidden, 1,5 shown), dates must parse, and text defaults show even when empty.
    void mostraPadrao_data() {
        QTest::addColumn<TFormatoPedidoInformacao>("tipo");
        QTest::addColumn<QString>("padrao");
        QTest::addColumn<bool>("mostra");
        QTest::newRow("integer 0") << tfInteiro << "0" << false;
        QTest::newRow("integer 12") << tfInteiro << "12" << true;
        QTest::newRow("decimal 0") << tfNumerico << "0" << false;
        QTest::newRow("decimal -2") << tfNumerico << "-2" << false;
        QTest::newRow("decimal 1,5") << tfNumerico << "1,5" << true;
        QTest::newRow("date") << tfData << "01/01/2020" << true;
        QTest::newRow("date garbage") << tfData << "amanhã" << false;
        QTest::newRow("text empty") << tfTexto << "" << true;
    }

    void mostraPadrao() {
        QFETCH(TFormatoPedidoInformacao, tipo);
        QFETCH(QString, padrao);
        QFETCH(bool, mostra);
        QCOMPARE(TRegrasPedido::mostraPadrao(tipo, padrao, ptBR), mostra);
    }

    // In the format, # marks an optional digit, 0 a required one, comma grouping and point the
    // decimal mark; the locale picks the printed characters. So 1234.5 gives 1.234,50 in pt-BR and
    // 1,234.50 in en-US.
    void formataNumero_data() {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("formato");
        QTest::addColumn<QLocale>("local");
        QTest::addColumn<QString>("texto");
        const QLocale enUS(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("grouped") << 1234567.5 << "#,##0.00" << ptBR << "1.234.567,50";
        QTest::newRow("zero") << 0.0 << "#,##0.00" << ptBR << "0,00";
        QTest::newRow("minus half") << -0.5 << "#,##0.00" << ptBR << "-0,50";
        // Rounding comes before the sign is chosen, so −0.001 prints as 0,00 rather than −0,00,
        // and 999.999 carries up to 1.000,00.
        QTest::newRow("rounds to zero, no sign") << -0.001 << "#,##0.00" << ptBR << "0,00";
        QTest::newRow("carry") << 999.999 << "#,##0.00" << ptBR << "1.000,00";
        QTest::newRow("optional decimals") << 1.5 << "0.##" << ptBR << "1,5";
        QTest::newRow("no decimals left") << 2.0 << "0.##" << ptBR << "2";
        QTest::newRow("ungrouped") << 1234.0 << "0.00" << ptBR << "1234,00";
        QTest::newRow("english separators") << 1234.5 << "#,##0.00" << enUS << "1,234.50";
        // The minus sign goes before any literal prefix of the format.
        QTest::newRow("prefix, sign first") << -3.0 << "R$ #,##0.00" << ptBR << "-R$ 3,00";
    }

    void formataNumero() {
        QFETCH(double, valor);
        QFETCH(QString, formato);
        QFETCH(QLocale, local);
        QFETCH(QString, texto);
        QCOMPARE(TRegrasPedido::formataNumero(valor, formato, local), texto);
    }
};

// A core application without widgets is enough, since none of these rules opens a window.
QTEST_GUILESS_MAIN(TestMsgRules)
#include "tst_msgrules.moc"
