// The progress window: its default text and the reset on hiding, and the
// percentage bar's range.

#include "dialogs/TBarraProgresso.h"
#include "dialogs/TFProgressos.h"

#include <QLabel>
#include <QTest>

using dialogs::TFProgressos;

// Each test builds its own window, so text or bar state set in one row never carries into the
// next.
class TestTFProgressos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mensagem_data() {
        QTest::addColumn<QString>("definida");
        QTest::addColumn<QString>("mostrada");
        // Both a null text and one made only of spaces, tabs and line breaks count as unset, and
        // are replaced by the default text when the window is shown.
        QTest::newRow("none") << QString() << TFProgressos::textoPadrao();
        QTest::newRow("blanks only") << QStringLiteral("  \t \r\n ") << TFProgressos::textoPadrao();
        QTest::newRow("own text") << QStringLiteral("Carregando preços...")
                                  << QStringLiteral("Carregando preços...");
    }

    void mensagem() {
        QFETCH(QString, definida);
        QFETCH(QString, mostrada);
        TFProgressos janela;
        // A fresh window starts with an empty label; the default text appears only once show()
        // runs.
        QVERIFY(janela.LabelMensagem->text().isEmpty());
        janela.LabelMensagem->setText(definida);
        janela.show();
        QCOMPARE(janela.LabelMensagem->text(), mostrada);
    }

    void textoPadrao() {
        QCOMPARE(TFProgressos::textoPadrao(),
                 QStringLiteral("\n\tProcessamento da solicitação em andamento. \n\n\tPor favor "
                                "aguarde..."));
    }

    void escondidaVoltaAoPadrao() {
        TFProgressos janela;
        janela.LabelMensagem->setText(QStringLiteral("Enviando imagens"));
        janela.BarraProgresso->show();
        janela.show();
        QVERIFY(janela.BarraProgresso->isVisible());
        // Hiding clears the label instead of restoring the default text. The next show fills the
        // default text in again and leaves the percentage bar hidden.
        janela.hide();
        QVERIFY(janela.LabelMensagem->text().isEmpty());
        janela.show();
        QCOMPARE(janela.LabelMensagem->text(), TFProgressos::textoPadrao());
        QVERIFY(!janela.BarraProgresso->isVisible());
    }

    void percentual_data() {
        QTest::addColumn<int>("valor");
        QTest::addColumn<int>("posicao");
        QTest::newRow("45") << 45 << 45;
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("100") << 100 << 100;
        QTest::newRow("101 ignored") << 101 << 30;
        QTest::newRow("-1 ignored") << -1 << 30;
    }

    void percentual() {
        QFETCH(int, valor);
        QFETCH(int, posicao);
        TFProgressos janela;
        QCOMPARE(janela.BarraProgresso->posicao(), 0);
        // Setting 30 first makes an ignored value visible. For 101 or -1 the position stays at 30,
        // and the caption reads Concluídos...[30%].
        janela.BarraProgresso->setPosicao(30);
        janela.BarraProgresso->setPosicao(valor);
        QCOMPARE(janela.BarraProgresso->posicao(), posicao);
        QCOMPARE(janela.BarraProgresso->legenda(),
                 QStringLiteral("Concluídos...[%1%]").arg(posicao));
    }
};

QTEST_MAIN(TestTFProgressos)
#include "tst_tfprogressos.moc"
