// The message dialog driven as the operator drives it: each test opens the
// real window and acts on it (keys, clicks, the countdown) once it shows.

#include "RecordingMessages.h"
#include "dialogs/CapsLock.h"
#include "dialogs/TBotaoFace.h"
#include "dialogs/TFMsg.h"
#include "dialogs/TFMsgService.h"
#include "dialogs/TIconeOlho.h"
#include "dialogs/TMeuEdit.h"
#include "dialogs/TPainelGradiente.h"
#include "dialogs/TTextosMsg.h"
#include "util/Ansi.h"
#include "util/Error.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <memory>

using namespace dialogs;

Q_DECLARE_METATYPE(dialogs::TFormatoPedidoInformacao)

namespace {

// Installed as the default locale in initTestCase and used here to build the expected long-error
// file name.
const QLocale ptBR(QLocale::Portuguese, QLocale::Brazil);

// This has the same shape as the rule tests' helper but breaks every 7 characters: texto(1500, 2)
// is 1496 'm' with CR LF at 7 and 14.
QString texto(int comprimento, int quebras = 0) {
    QString t(comprimento - 2 * quebras, QLatin1Char('m'));
    for (int i = 0; i < quebras; ++i)
        t.insert((i + 1) * 7, QStringLiteral("\r\n"));
    return t;
}

} // namespace

// Each test gets a fresh dialog in init. A watchdog cancels any dialog still open after 10 s so a
// blocked modal call cannot hang the run, and cleanup then fails the test.
class TestTFMsg : public QObject {
    Q_OBJECT

    std::unique_ptr<TFMsg> dlg_;
    // Serves as the program folder for every dialog; the long-error and print tests write under
    // it, and it is removed along with the test object.
    QTemporaryDir pasta_;
    // A single-shot watchdog, restarted by init and stopped by cleanup.
    QTimer vigia_;
    // Set only when the watchdog had to cancel a visible dialog; checked in cleanup.
    bool travou_ = false;

    // Runs `acao` once, when the dialog next shows.
    void aoMostrar(std::function<void()> acao) {
        // Qt::SingleShotConnection drops the connection after its first emission, so each call
        // arms one action for the next show only. The dialog operations block until closed, so the
        // action must be armed before the call and must itself close the window; the locals the
        // lambdas capture by reference stay alive while the call blocks.
        connect(dlg_.get(), &TFMsg::mostrado, this, std::move(acao), Qt::SingleShotConnection);
    }

    // A key as the operator types it: to the focused control of the dialog.
    void tecla(int k) {
        // Falls back to the dialog itself when nothing inside it has focus, so a key never goes to
        // a null widget.
        QWidget *alvo = dlg_->focusWidget() ? dlg_->focusWidget() : dlg_.get();
        QTest::keyClick(alvo, Qt::Key(k));
    }

    void aoMostrarTecla(int k) {
        aoMostrar([this, k] { tecla(k); });
    }

private Q_SLOTS:
    void initTestCase() {
        // Pinned to pt-BR so the decimal comma and day-first dates the rows expect hold on any
        // machine.
        QLocale::setDefault(ptBR);
        QVERIFY(pasta_.isValid());
        vigia_.setSingleShot(true);
        vigia_.setInterval(10000);
        // Closing with mrCancel ends the blocked modal call so the run continues; travou_ records
        // that it happened for cleanup to report.
        connect(&vigia_, &QTimer::timeout, this, [this] {
            if (dlg_ && dlg_->isVisible()) {
                travou_ = true;
                dlg_->done(TFMsg::mrCancel);
            }
        });
    }

    void init() {
        // A new dialog per test keeps settings a test changes, such as VMostraLinkSuporte,
        // VImgBotao or the font size, from reaching the next one.
        dlg_ = std::make_unique<TFMsg>();
        dlg_->setPastaPrograma(pasta_.path());
        travou_ = false;
        vigia_.start();
    }

    void cleanup() {
        vigia_.stop();
        // An empty function removes the Caps Lock reader pedidoSenha installs, whose lambda refers
        // to that test's local variable.
        dlg_.reset();
        setLeitorCapsLock({});
        // Checked last so the dialog is destroyed and the reader removed even when this check
        // fails.
        QVERIFY2(!travou_, "the dialog was left open");
    }

    // The first three rows match the rule tests' table, here measured on the real window; 1500
    // characters with 2 breaks give 425 + 2 × 10 = 445.
    void largura_data() {
        QTest::addColumn<QString>("msg");
        QTest::addColumn<int>("largura");
        QTest::newRow("99") << texto(99) << 320;
        QTest::newRow("100") << texto(100) << 327;
        QTest::newRow("120 with 3 line breaks") << texto(120, 3) << 357;
        QTest::newRow("1500 with 2 line breaks") << texto(1500, 2) << 445;
    }

    void largura() {
        QFETCH(QString, msg);
        QFETCH(int, largura);
        int mostrada = 0;
        aoMostrar([&] {
            // Read while the window is shown, before Enter closes it.
            mostrada = dlg_->width();
            tecla(Qt::Key_Return);
        });
        dlg_->AvisoImportante(msg);
        QCOMPARE(mostrada, largura);
    }

    // A short message sits one line lower in a 150 px window; a long one
    // gets all its lines, none cut off.
    void altura_data() {
        QTest::addColumn<QString>("msg");
        QTest::addColumn<bool>("curta");
        QTest::newRow("one line") << QStringLiteral("Arquivo não encontrado.") << true;
        QTest::newRow("many lines")
            << QStringLiteral("Primeira linha\r\nSegunda\r\nTerceira\r\nQuarta\r\nQuinta") << false;
        // Replacing each non-overlapping "ww" with "w " gives 350 two-letter words, so the text
        // can wrap onto many lines.
        QTest::newRow("wrapped")
            << QString(700, QLatin1Char('w')).replace(QStringLiteral("ww"), QStringLiteral("w "))
            << false;
    }

    void altura() {
        QFETCH(QString, msg);
        QFETCH(bool, curta);
        qreal alturaTexto = 0;
        int alturaVisivel = 0;
        aoMostrar([&] {
            // Comparing document height with viewport height checks that no line of text is cut
            // off at the bottom.
            alturaTexto = dlg_->MemoMensagem->document()->size().height();
            alturaVisivel = dlg_->MemoMensagem->viewport()->height();
            tecla(Qt::Key_Return);
        });
        dlg_->Erro(msg);
        const QString memo = dlg_->MemoMensagem->toPlainText();
        if (curta) {
            QCOMPARE(dlg_->height(), 150);
            // A short message is preceded by a newline and a tab, which sets it one line lower; a
            // long one only gets the leading tab.
            QCOMPARE(memo, QStringLiteral("\n\t") + msg);
        } else {
            QVERIFY(dlg_->height() > 150);
            QVERIFY(memo.startsWith(QLatin1Char('\t')));
        }
        QVERIFY2(
            alturaTexto <= alturaVisivel,
            qPrintable(QStringLiteral("text %1 px in %2 px").arg(alturaTexto).arg(alturaVisivel)));
    }

    // 1000 characters is the longest error the window shows itself; one more goes to a file
    // instead.
    void erroLongo_data() {
        QTest::addColumn<int>("comprimento");
        QTest::newRow("1000 shown") << 1000;
        QTest::newRow("1001 to a file") << 1001;
    }

    void erroLongo() {
        QFETCH(int, comprimento);
        // "Falha de conexão: " is 18 characters, so the message has exactly `comprimento`, as the
        // next line checks.
        const QString msg = QStringLiteral("Falha de conexão: ") + texto(comprimento - 18);
        QCOMPARE(msg.size(), comprimento);
        // Builds the expected name as arquivoErroLongo does: the pt-BR short date with its slashes
        // removed, so 29/04/2024 gives Temp/LongErr29042024.txt under the program folder.
        QString digitos = ptBR.toString(QDate::currentDate(), QLocale::ShortFormat);
        digitos.remove(QLatin1Char('/'));
        const QString arquivo = QDir::toNativeSeparators(
            pasta_.path() + QStringLiteral("/Temp/LongErr") + digitos + QStringLiteral(".txt"));
        // Removed first so a file left by an earlier test or run cannot satisfy the checks.
        QFile::remove(arquivo);

        aoMostrarTecla(Qt::Key_Return);
        dlg_->Erro(msg);

        // Both lengths open at the 425 px width.
        QCOMPARE(dlg_->width(), 425);
        const QString memo = dlg_->MemoMensagem->toPlainText();
        if (comprimento <= 1000) {
            QCOMPARE(memo, QLatin1Char('\t') + msg);
            QVERIFY(!QFile::exists(arquivo));
        } else {
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // The file holds the message converted by util::toAnsi and ended by CR LF.
            QCOMPARE(f.readAll(), util::toAnsi(msg) + "\r\n");
            // The window then shows only the notice naming that file.
            QCOMPARE(memo, TTextosMsg::avisoErroLongo(arquivo));
            QVERIFY(memo.contains(arquivo));
        }
    }

    void erroLongoSemPasta() {
        // A plain file stands where the program folder should be, so nothing can be created
        // beneath it.
        QFile bloqueio(pasta_.filePath(QStringLiteral("arquivo-comum")));
        QVERIFY(bloqueio.open(QIODevice::WriteOnly));
        bloqueio.close();
        dlg_->setPastaPrograma(bloqueio.fileName());
        bool mostrou = false;
        aoMostrar([&] {
            mostrou = true;
            tecla(Qt::Key_Return);
        });
        // Erro throws util::Error before the window ever shows, and mostrou proves it never did.
        QVERIFY_THROWS_EXCEPTION(util::Error, dlg_->Erro(texto(1001)));
        QVERIFY(!mostrou);
    }

    void erroOutrasInf_data() {
        QTest::addColumn<QString>("outras");
        QTest::newRow("given") << QStringLiteral("Versão 1.0.4");
        QTest::newRow("empty") << QString();
    }

    void erroOutrasInf() {
        QFETCH(QString, outras);
        bool visivel = false;
        aoMostrar([&] {
            // The extra-information label is visible only when the given text is not empty.
            visivel = dlg_->LabelVersaoEOutrasInf->isVisible();
            tecla(Qt::Key_Return);
        });
        dlg_->Erro(QStringLiteral("Falhou."), outras);
        QCOMPARE(visivel, !outras.isEmpty());
        if (visivel)
            QCOMPARE(dlg_->LabelVersaoEOutrasInf->text(), outras);
    }

    // Each operation wears its style: header caption and buttons.
    void estilos_data() {
        QTest::addColumn<int>("operacao");
        QTest::addColumn<QString>("cabecalho");
        QTest::addColumn<bool>("rodape");
        QTest::newRow("Erro") << 0 << "OCORREU UM ERRO" << true;
        QTest::newRow("AvisoImportante") << 1 << "MUITA ATENÇÃO" << true;
        QTest::newRow("AvisoOutros") << 2 << "MUITA ATENÇÃO" << true;
        QTest::newRow("AvisoHelps") << 3 << "INFORMAÇÃO" << true;
        // Sucesso hides the footer and BotDois with it; every other operation shows both.
        QTest::newRow("Sucesso") << 4 << "SUCESSO" << false;
        QTest::newRow("PedidoInformacao") << 5 << "PEDIDO DE INFORMAÇÃO" << true;
    }

    void estilos() {
        QFETCH(int, operacao);
        QFETCH(QString, cabecalho);
        QFETCH(bool, rodape);
        QString legenda;
        // simNao starts true so the test fails if the action never runs.
        bool botDois = false, simNao = true, rodapeVisivel = false;
        aoMostrar([&] {
            legenda = dlg_->Cabecalho->legenda();
            botDois = dlg_->BotDois->isVisible();
            simNao = dlg_->BotUm->isVisible() || dlg_->BotTres->isVisible();
            rodapeVisivel = dlg_->PanelRodape->isVisible();
            tecla(Qt::Key_Return);
        });
        QString valor;
        switch (operacao) {
        case 0:
            dlg_->Erro(QStringLiteral("m"));
            break;
        case 1:
            dlg_->AvisoImportante(QStringLiteral("m"));
            break;
        case 2:
            dlg_->AvisoOutros(QStringLiteral("m"));
            break;
        case 3:
            // AvisoHelps takes the message's font point size here (see avisoHelpsFonte), while
            // Sucesso takes its countdown in seconds.
            dlg_->AvisoHelps(QStringLiteral("m"), 12);
            break;
        case 4:
            dlg_->Sucesso(QStringLiteral("m"), 5);
            break;
        case 5:
            dlg_->PedidoInformacao(valor, QStringLiteral("m"), tfTexto, {}, {});
            break;
        }
        QCOMPARE(legenda, cabecalho);
        QCOMPARE(rodapeVisivel, rodape);
        QCOMPARE(botDois, rodape);
        QVERIFY(!simNao);
        // Checked after close: BotDois keeps "OK (enter)" for every operation, even Sucesso, where
        // it is hidden.
        QCOMPARE(dlg_->BotDois->text(), QStringLiteral("OK (enter)"));
    }

    void avisoHelpsFonte() {
        int pontos = 0;
        aoMostrar([&] {
            pontos = dlg_->MemoMensagem->font().pointSize();
            tecla(Qt::Key_Return);
        });
        dlg_->AvisoHelps(QStringLiteral("Use F5 para atualizar."), 14);
        QCOMPARE(pontos, 14);
        aoMostrar([&] {
            pontos = dlg_->MemoMensagem->font().pointSize();
            tecla(Qt::Key_Return);
        });
        // A later operation on the same dialog goes back to 10 points, so a size given to
        // AvisoHelps does not carry over.
        dlg_->AvisoImportante(QStringLiteral("Outra."));
        QCOMPARE(pontos, 10);
    }

    // operacao picks ConfirmacaoSimples (0), ConfirmacaoAtencao (1) or ConfirmacaoErro (2). The
    // teclas are typed in order, and only the last should close the window.
    void confirmacoes_data() {
        QTest::addColumn<int>("operacao");
        QTest::addColumn<QString>("um");
        QTest::addColumn<QString>("tres");
        QTest::addColumn<QList<int>>("teclas");
        QTest::addColumn<bool>("resposta");
        QTest::addColumn<QString>("legendaUm");
        QTest::addColumn<QString>("legendaTres");
        QTest::addColumn<QString>("cabecalho");
        const QString simples = QStringLiteral("PEDIDO DE CONFIRMAÇÃO");
        QTest::newRow("Enter answers yes")
            << 0 << "Sim"
            << "Não" << QList<int>{Qt::Key_Return} << true << "Sim (enter)"
            << "Não (ESC)" << simples;
        QTest::newRow("keypad Enter too")
            << 0 << "Sim"
            << "Não" << QList<int>{Qt::Key_Enter} << true << "Sim (enter)"
            << "Não (ESC)" << simples;
        QTest::newRow("Esc answers no")
            << 0 << "Sim"
            << "Não" << QList<int>{Qt::Key_Escape} << false << "Sim (enter)"
            << "Não (ESC)" << simples;
        // A, F1 with no support link, and Space each leave the window open; Enter then answers
        // yes.
        QTest::newRow("other keys do nothing")
            << 0 << "Sim"
            << "Não" << QList<int>{Qt::Key_A, Qt::Key_F1, Qt::Key_Space, Qt::Key_Return} << true
            << "Sim (enter)"
            << "Não (ESC)" << simples;
        // "Excluir tudo" has 12 characters, more than the 9 that get " (enter)", so Enter leaves
        // the window open. Esc still answers no, though "Manter os dados" is too long for "
        // (ESC)".
        QTest::newRow("long caption without enter ignores Enter")
            << 1 << "Excluir tudo"
            << "Manter os dados" << QList<int>{Qt::Key_Return, Qt::Key_Escape} << false
            << "Excluir tudo"
            << "Manter os dados"
            << "ATENÇÃO - CONFIRMAÇÃO";
        QTest::newRow("error confirmation")
            << 2 << "Tentar"
            << "Desistir" << QList<int>{Qt::Key_Return} << true << "Tentar (enter)"
            << "Desistir (ESC)"
            << "ATENÇÃO - HOUVE UM ERRO";
    }

    void confirmacoes() {
        QFETCH(int, operacao);
        QFETCH(QString, um);
        QFETCH(QString, tres);
        QFETCH(QList<int>, teclas);
        QFETCH(bool, resposta);
        QFETCH(QString, legendaUm);
        QFETCH(QString, legendaTres);
        QFETCH(QString, cabecalho);
        QString legendas, legenda;
        bool botoes = false;
        int abertaApos = 0;
        aoMostrar([&] {
            legendas = dlg_->BotUm->text() + u'|' + dlg_->BotTres->text();
            legenda = dlg_->Cabecalho->legenda();
            botoes = dlg_->BotUm->isVisible() && dlg_->BotTres->isVisible() &&
                     !dlg_->BotDois->isVisible();
            // Counts the keys after which the window is still visible; the final check expects
            // every key but the last.
            for (int k : teclas) {
                tecla(k);
                if (dlg_->isVisible())
                    ++abertaApos;
            }
        });
        const QString msg = QStringLiteral("Deseja continuar?");
        // Starts at the opposite answer so an unmatched operation fails the comparison.
        bool r = !resposta;
        switch (operacao) {
        case 0:
            r = dlg_->ConfirmacaoSimples(msg, um, tres);
            break;
        case 1:
            r = dlg_->ConfirmacaoAtencao(msg, um, tres);
            break;
        case 2:
            r = dlg_->ConfirmacaoErro(msg, um, tres);
            break;
        }
        QCOMPARE(r, resposta);
        QCOMPARE(legendas, legendaUm + u'|' + legendaTres);
        QCOMPARE(legenda, cabecalho);
        QVERIFY(botoes);
        QCOMPARE(abertaApos, teclas.size() - 1);
    }

    void confirmacaoClique_data() {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<bool>("resposta");
        QTest::newRow("BotUm") << "BotUm" << true;
        QTest::newRow("BotTres") << "BotTres" << false;
    }

    void confirmacaoClique() {
        QFETCH(QString, botao);
        QFETCH(bool, resposta);
        // findChild looks the button up by object name, so the row values must match the dialog's
        // object names.
        aoMostrar([&] { QTest::mouseClick(dlg_->findChild<TBotaoFace *>(botao), Qt::LeftButton); });
        QCOMPARE(dlg_->ConfirmacaoSimples(QStringLiteral("Sair?"), QStringLiteral("Sim"),
                                          QStringLiteral("Não")),
                 resposta);
    }

    void pedido_data() {
        QTest::addColumn<TFormatoPedidoInformacao>("tipo");
        QTest::addColumn<QString>("padrao");
        QTest::addColumn<QString>("formato");
        QTest::addColumn<QStringList>("itens");
        QTest::addColumn<QString>("digita");
        QTest::addColumn<QString>("resultado");
        QTest::addColumn<bool>("aceito");
        const QString fmt = QStringLiteral("#,##0.00");
        const QStringList nada;
        QTest::newRow("text default") << tfTexto << "abc"
                                      << "" << nada << ""
                                      << "abc" << true;
        QTest::newRow("text typed") << tfTexto << ""
                                    << "" << nada << "Loja"
                                    << "Loja" << true;
        QTest::newRow("text empty") << tfTexto << ""
                                    << "" << nada << ""
                                    << "" << false;
        QTest::newRow("integer 0") << tfInteiro << "0"
                                   << "" << nada << "0"
                                   << "0" << false;
        QTest::newRow("integer default") << tfInteiro << "12"
                                         << "" << nada << ""
                                         << "12" << true;
        // The integer editor takes only digits, so typing "-7a" leaves "7".
        QTest::newRow("integer takes digits only") << tfInteiro << ""
                                                   << "" << nada << "-7a"
                                                   << "7" << true;
        QTest::newRow("decimal empty is zero") << tfNumerico << "" << fmt << nada << ""
                                               << "0,00" << true;
        // Typed decimal text comes back as typed, not reformatted: "-0,5" stays "-0,5" and is
        // accepted as above −1. An empty field comes back as 0,00.
        QTest::newRow("decimal minus one half") << tfNumerico << "" << fmt << nada << "-0,5"
                                                << "-0,5" << true;
        QTest::newRow("decimal minus one") << tfNumerico << "" << fmt << nada << "-1"
                                           << "-1" << false;
        QTest::newRow("decimal default formatted") << tfNumerico << "1234,5" << fmt << nada << ""
                                                   << "1.234,50" << true;
        // A default of −3 is not shown, matching mostraPadrao for decimals not above 0, so the
        // field holds the formatted zero.
        QTest::newRow("decimal default not above 0 hidden")
            << tfNumerico << "-3" << fmt << nada << ""
            << "0,00" << true;
        // A list with one item opens with it selected; with two, nothing is chosen and the request
        // is refused.
        QTest::newRow("list single item preselected")
            << tfTextoLista << ""
            << "" << QStringList{QStringLiteral("Loja Centro")} << ""
            << "Loja Centro" << true;
        QTest::newRow("list of two, none chosen")
            << tfTextoLista << ""
            << "" << QStringList{QStringLiteral("A"), QStringLiteral("B")} << ""
            << "" << false;
        QTest::newRow("date untouched") << tfData << ""
                                        << "" << nada << ""
                                        << "//" << false;
        QTest::newRow("date default") << tfData << "15/03/2024"
                                      << "" << nada << ""
                                      << "15/03/2024" << true;
        // A default before 31/12/1899 is not shown, leaving the mask's empty "//".
        QTest::newRow("date default before 1900 hidden") << tfData << "30/12/1899"
                                                         << "" << nada << ""
                                                         << "//" << false;
        // Digits fill the date mask in order, "01022023" becoming 01/02/2023.
        QTest::newRow("date typed") << tfData << ""
                                    << "" << nada << "01022023"
                                    << "01/02/2023" << true;
        QTest::newRow("password") << tfPass << ""
                                  << "" << nada << "segredo"
                                  << "segredo" << true;
        QTest::newRow("kind out of range") << TFormatoPedidoInformacao(7) << "x"
                                           << "" << nada << ""
                                           << "" << false;
    }

    // Through the service, as the program asks; Enter closes every kind.
    void pedido() {
        QFETCH(TFormatoPedidoInformacao, tipo);
        QFETCH(QString, padrao);
        QFETCH(QString, formato);
        QFETCH(QStringList, itens);
        QFETCH(QString, digita);
        QFETCH(QString, resultado);
        QFETCH(bool, aceito);
        TFMsgService servico(*dlg_);
        QWidget *foco = nullptr;
        QString exibido;
        aoMostrar([&] {
            foco = dlg_->focusWidget();
            // The date request opens with focus on PanelFundo, as checked below, so the action
            // moves focus to the mask and its start before typing.
            if (tipo == tfData) {
                dlg_->MaskEditDataToRetorno->setFocus();
                dlg_->MaskEditDataToRetorno->setCursorPosition(0);
            }
            if (!digita.isEmpty())
                QTest::keyClicks(dlg_->focusWidget(), digita);
            // Captured while shown so a password's masked display can be compared with the
            // returned value.
            exibido = dlg_->EditValorToRetorno->displayText();
            tecla(Qt::Key_Return);
        });
        // Prefilled so the checks show the request replaces the variable, even when it refuses.
        QString valor = QStringLiteral("lixo anterior");
        const bool r = servico.PedidoInformacao(valor, QStringLiteral("Informe o valor:"), tipo,
                                                padrao, formato, itens);
        QCOMPARE(valor, resultado);
        QCOMPARE(r, aceito);
        // The out-of-range kind matches no case, so only its value and answer are checked.
        switch (tipo) {
        case tfTextoLista:
            QCOMPARE(foco, dlg_->ComboBoxToRetorno);
            break;
        case tfData:
            QCOMPARE(foco, dlg_->PanelFundo);
            break;
        case tfPass:
            // A password displays one '*' per character; the case then falls through to the focus
            // check.
            QCOMPARE(exibido, QString(valor.size(), QLatin1Char('*')));
            Q_FALLTHROUGH();
        case tfTexto:
        case tfInteiro:
        case tfNumerico:
            QCOMPARE(foco, dlg_->EditValorToRetorno);
            break;
        }
    }

    // Esc does not close a request for information; Enter then accepts the default "Caixa 1".
    void pedidoIgnoraEsc() {
        bool abertaAposEsc = false;
        aoMostrar([&] {
            tecla(Qt::Key_Escape);
            abertaAposEsc = dlg_->isVisible();
            tecla(Qt::Key_Return);
        });
        QString valor;
        QVERIFY(dlg_->PedidoInformacao(valor, QStringLiteral("Nome:"), tfTexto,
                                       QStringLiteral("Caixa 1"), {}));
        QVERIFY(abertaAposEsc);
        QCOMPARE(valor, QStringLiteral("Caixa 1"));
    }

    // The notice follows Caps Lock while the eye is shown; the eye switches
    // the mask.
    void pedidoSenha() {
        bool caps = true;
        // The dialog reads Caps Lock through this function, so the test changes the state by
        // setting caps.
        setLeitorCapsLock([&caps] { return caps; });
        bool avisoAoMostrar = false, avisoAposSoltar = true, olho = false;
        QList<QLineEdit::EchoMode> modos;
        aoMostrar([&] {
            avisoAoMostrar = dlg_->LabelCapsLockLigado->isVisible();
            olho = dlg_->ImagePassChar->isVisible();
            modos << dlg_->EditValorToRetorno->echoMode();
            // Each click on the eye switches the echo mode, giving Password, Normal, then Password
            // again.
            QTest::mouseClick(dlg_->ImagePassChar, Qt::LeftButton);
            modos << dlg_->EditValorToRetorno->echoMode();
            QTest::mouseClick(dlg_->ImagePassChar, Qt::LeftButton);
            modos << dlg_->EditValorToRetorno->echoMode();
            // Caps Lock goes off, and the next key press brings the notice up to date, hiding it.
            caps = false;
            tecla(Qt::Key_X);
            avisoAposSoltar = dlg_->LabelCapsLockLigado->isVisible();
            tecla(Qt::Key_Return);
        });
        QString valor;
        QVERIFY(dlg_->PedidoInformacao(valor, QStringLiteral("Senha:"), tfPass, {}, {}));
        QVERIFY(avisoAoMostrar);
        QVERIFY(olho);
        QCOMPARE(modos, (QList<QLineEdit::EchoMode>{QLineEdit::Password, QLineEdit::Normal,
                                                    QLineEdit::Password}));
        QVERIFY(!avisoAposSoltar);
        // The "x" typed to refresh the notice is also the returned value.
        QCOMPARE(valor, QStringLiteral("x"));

        // Without the eye (plain text) the notice stays hidden.
        caps = true;
        bool avisoTexto = true;
        aoMostrar([&] {
            avisoTexto = dlg_->LabelCapsLockLigado->isVisible();
            tecla(Qt::Key_Return);
        });
        dlg_->PedidoInformacao(valor, QStringLiteral("Nome:"), tfTexto, {}, {});
        QVERIFY(!avisoTexto);
        // Checked after close: the text request leaves the editor unmasked even though a password
        // request came before it.
        QCOMPARE(dlg_->EditValorToRetorno->echoMode(), QLineEdit::Normal);
    }

    void sucessoContagem() {
        QStringList linhas;
        QList<bool> aberta;
        bool rodape = true, ativo = false;
        aoMostrar([&] {
            rodape = dlg_->PanelRodape->isVisible();
            ativo = dlg_->TimerFechaAuto->isActive();
            linhas << dlg_->LabelPressioneQQTeclaParaContinuar->text();
            for (int i = 0; i < 3; ++i) {
                // Ticks come from calling the handler directly, not from waiting on the timer.
                // Counting down from 3, the third tick reaches 0 and closes the window.
                dlg_->TimerFechaAutoTimer();
                linhas << dlg_->LabelPressioneQQTeclaParaContinuar->text();
                aberta << dlg_->isVisible();
            }
        });
        dlg_->Sucesso(QStringLiteral("Gravado."), 3);
        QVERIFY(!rodape);
        QVERIFY(ativo);
        const QString p = QStringLiteral("Pressione qualquer tecla para continuar...");
        // Before the first tick the label ends in a plain space; each tick appends the seconds
        // left, "2. ", "1. ", "0. ".
        QCOMPARE(linhas, (QStringList{p + u' ', p + QStringLiteral("2. "),
                                      p + QStringLiteral("1. "), p + QStringLiteral("0. ")}));
        QCOMPARE(aberta, (QList<bool>{true, true, false}));
        // Closing stops the timer.
        QVERIFY(!dlg_->TimerFechaAuto->isActive());
    }

    void sucessoFechaSozinho() {
        QElapsedTimer relogio;
        relogio.start();
        dlg_->Sucesso(QStringLiteral("Pronto."), 1);
        // The real timer runs here, so a 1 s countdown keeps the call blocked for about a second;
        // 900 ms allows for a tick that fires slightly early.
        QVERIFY(relogio.elapsed() >= 900);
        QVERIFY(!dlg_->isVisible());
    }

    // In press-any-key mode every key, Shift alone included, closes the window, and so does a
    // click on the message or the background.
    void sucessoFechaAntes_data() {
        QTest::addColumn<QString>("como");
        QTest::newRow("a letter") << "letter";
        QTest::newRow("Shift alone") << "shift";
        QTest::newRow("click on the message") << "memo";
        QTest::newRow("click on the window") << "window";
    }

    void sucessoFechaAntes() {
        QFETCH(QString, como);
        aoMostrar([&] {
            if (como == QLatin1String("letter"))
                tecla(Qt::Key_Q);
            else if (como == QLatin1String("shift"))
                tecla(Qt::Key_Shift);
            else if (como == QLatin1String("memo"))
                QTest::mouseClick(dlg_->MemoMensagem->viewport(), Qt::LeftButton);
            else
                QTest::mouseClick(dlg_->PanelFundo, Qt::LeftButton);
        });
        // 30 s outlasts the 10 s watchdog, so the test passes only if the key or click closed the
        // window.
        dlg_->Sucesso(QStringLiteral("Gravado."), 30);
        QVERIFY(!dlg_->isVisible());
        // Closing early also stops the countdown.
        QVERIFY(!dlg_->TimerFechaAuto->isActive());
    }

    void sucessoSemTempo() {
        bool abertaAposTique = false;
        aoMostrar([&] {
            dlg_->TimerFechaAutoTimer();
            abertaAposTique = dlg_->isVisible();
            tecla(Qt::Key_Space);
        });
        // With 0 seconds a tick does not close the window, which waits for a key; the label then
        // shows contagem(-1).
        dlg_->Sucesso(QStringLiteral("Gravado."), 0);
        QVERIFY(abertaAposTique);
        QCOMPARE(dlg_->LabelPressioneQQTeclaParaContinuar->text(), TTextosMsg::contagem(-1));
    }

    // Clicks elsewhere than a button do nothing outside press-any-key mode.
    void cliqueNaoFecha() {
        bool aberta = false;
        aoMostrar([&] {
            QTest::mouseClick(dlg_->MemoMensagem->viewport(), Qt::LeftButton);
            QTest::mouseClick(dlg_->PanelFundo, Qt::LeftButton);
            aberta = dlg_->isVisible();
            tecla(Qt::Key_Return);
        });
        dlg_->AvisoOutros(QStringLiteral("Atenção."));
        QVERIFY(aberta);
    }

    void f1SemSuporte() {
        bool aberta = false, faixa = true;
        aoMostrar([&] {
            // Without VMostraLinkSuporte the support strip stays hidden and F1 does nothing; Esc
            // then answers no.
            faixa = dlg_->JvGradientAcionaSuporte->isVisible();
            tecla(Qt::Key_F1);
            aberta = dlg_->isVisible();
            tecla(Qt::Key_Escape);
        });
        QVERIFY(!dlg_->ConfirmacaoSimples(QStringLiteral("Sair?"), QStringLiteral("Sim"),
                                          QStringLiteral("Não")));
        QVERIFY(!faixa);
        QVERIFY(aberta);
    }

    // F1 prints the screen and closes with "retry", which answers no; the
    // setting and the print file last that one dialog.
    void f1ComSuporte() {
        testing_support::RecordingMessages caixas;
        // Cleared so an image found afterwards can only come from this print.
        QGuiApplication::clipboard()->clear();
        const QString print = pasta_.filePath(QStringLiteral("print.jpg"));
        QFile::remove(print);
        // Both settings are set on the instance before the call; the checks after it show they
        // were cleared.
        dlg_->VMostraLinkSuporte = true;
        dlg_->VFilePrintScreen = print;
        bool faixa = false;
        int rodape = 0;
        aoMostrar([&] {
            faixa = dlg_->JvGradientAcionaSuporte->isVisible();
            // With the support strip shown, the footer is 63 px high.
            rodape = dlg_->PanelRodape->height();
            tecla(Qt::Key_F1);
        });
        QVERIFY(!dlg_->ConfirmacaoSimples(QStringLiteral("Sair?"), QStringLiteral("Sim"),
                                          QStringLiteral("Não")));
        QVERIFY(faixa);
        QCOMPARE(rodape, 63);
        QVERIFY(!dlg_->VMostraLinkSuporte);
        QVERIFY(dlg_->VFilePrintScreen.isEmpty());
        // RecordingMessages records the message boxes shown while it lives; a successful print
        // shows none.
        QCOMPARE(caixas.shown, QStringList());
        QFile f(print);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // FF D8 is the JPEG start-of-image marker, so the print was saved as JPEG.
        QVERIFY(f.read(2) == QByteArray("\xFF\xD8"));
        // The print also goes to the clipboard as an image.
        QVERIFY(!QGuiApplication::clipboard()->image().isNull());

        bool aberta = false;
        aoMostrar([&] {
            faixa = dlg_->JvGradientAcionaSuporte->isVisible();
            tecla(Qt::Key_F1);
            aberta = dlg_->isVisible();
            tecla(Qt::Key_Return);
        });
        // On the next operation the strip is hidden again and F1 leaves the window open.
        dlg_->AvisoImportante(QStringLiteral("Outra mensagem."));
        QVERIFY(!faixa);
        QVERIFY(aberta);
    }

    // A print that cannot be saved is reported, once, and the dialog still
    // closes with "retry": a file held open is named in the plain error box,
    // a failed write reaches the error report.
    void printFalha_data() {
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<QString>("relato");
        // The expected texts contain the path itself, so the rows build them from the temporary
        // folder.
        const QString preso = pasta_.filePath(QStringLiteral("preso.jpg"));
        QTest::newRow("file held open")
            << preso
            << QStringLiteral(
                   "Houve um erro: Não foi possível gerar o print. Parece que o arquivo ") +
                   preso + QStringLiteral(" está aberto.");
        const QString semPasta = pasta_.filePath(QStringLiteral("nao-existe/print.jpg"));
        QTest::newRow("folder missing")
            << semPasta << QStringLiteral("Não foi possível gravar o arquivo ") + semPasta;
    }

    void printFalha() {
        QFETCH(QString, arquivo);
        QFETCH(QString, relato);
        testing_support::RecordingMessages caixas;
        // Making preso.jpg a folder with a child means a file of that name cannot be written. This
        // runs for both rows and leaves nao-existe absent.
        QVERIFY(QDir().mkpath(pasta_.filePath(QStringLiteral("preso.jpg/dentro"))));
        dlg_->VMostraLinkSuporte = true;
        dlg_->VFilePrintScreen = arquivo;
        // A click on the support label starts the print just as F1 does.
        aoMostrar([&] { QTest::mouseClick(dlg_->LabelAcionaSuporte, Qt::LeftButton); });
        QVERIFY(!dlg_->ConfirmacaoSimples(QStringLiteral("Sair?"), QStringLiteral("Sim"),
                                          QStringLiteral("Não")));
        // Exactly one box is shown, whichever way the save failed.
        QCOMPARE(caixas.shown.size(), 1);
        QVERIFY2(caixas.shown.first().contains(relato), qPrintable(caixas.shown.first()));
        // The failed write must not create the missing folder.
        QVERIFY(!QFile::exists(pasta_.filePath(QStringLiteral("nao-existe"))));
    }

    // imgBotao picks a set of face images: 0 keeps the static face on hover, set 1 uses the plain
    // labels, and set 2 the ones ending in 2.
    void faces_data() {
        QTest::addColumn<int>("imgBotao");
        QTest::addColumn<QString>("sobre");
        QTest::addColumn<QString>("fora");
        QTest::newRow("0 changes nothing") << 0 << "BotImgEstatica"
                                           << "BotImgEstatica";
        QTest::newRow("set 1") << 1 << "BotImgMouseMove"
                               << "BotImgEstatica";
        QTest::newRow("set 2") << 2 << "BotImgMouseMove2"
                               << "BotImgEstatica2";
    }

    void faces() {
        QFETCH(int, imgBotao);
        QFETCH(QString, sobre);
        QFETCH(QString, fora);
        dlg_->VImgBotao = imgBotao;
        QImage aoEntrar, aoSair;
        aoMostrar([&] {
            // Enter and Leave are sent straight to BotDois to stand for the pointer crossing the
            // button.
            QEnterEvent entra(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QApplication::sendEvent(dlg_->BotDois, &entra);
            aoEntrar = dlg_->BotDois->face().toImage();
            QEvent sai(QEvent::Leave);
            QApplication::sendEvent(dlg_->BotDois, &sai);
            aoSair = dlg_->BotDois->face().toImage();
            tecla(Qt::Key_Return);
        });
        dlg_->Erro(QStringLiteral("Falhou."));
        // Each face is compared with the pixmap of the image label named in the row.
        QCOMPARE(aoEntrar, dlg_->findChild<QLabel *>(sobre)->pixmap().toImage());
        QCOMPARE(aoSair, dlg_->findChild<QLabel *>(fora)->pixmap().toImage());
    }

    void arrastaCabecalho() {
        QPoint antes, depois;
        aoMostrar([&] {
            antes = dlg_->pos();
            QTest::mousePress(dlg_->Cabecalho, Qt::LeftButton, {}, QPoint(10, 10));
            // Built by hand so the move carries the held left button in its buttons state, as a
            // drag needs.
            QMouseEvent move(QEvent::MouseMove, QPointF(40, 30),
                             dlg_->Cabecalho->mapToGlobal(QPointF(40, 30)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(dlg_->Cabecalho, &move);
            QTest::mouseRelease(dlg_->Cabecalho, Qt::LeftButton, {}, QPoint(40, 30));
            depois = dlg_->pos();
            tecla(Qt::Key_Return);
        });
        dlg_->AvisoOutros(QStringLiteral("Arraste-me."));
        // Moving the pointer by (30, 20) from the press point moves the window by the same amount.
        QCOMPARE(depois - antes, QPoint(30, 20));
    }

    void umaMensagemPorVez() {
        bool recusou = false;
        aoMostrar([&] {
            try {
                // A second operation while one is shown throws util::Error whose text includes the
                // refused message, and the first stays on screen.
                dlg_->AvisoOutros(QStringLiteral("Segunda"));
            } catch (const util::Error &e) {
                recusou = e.text().contains(QStringLiteral("Segunda"));
            }
            tecla(Qt::Key_Return);
        });
        dlg_->AvisoImportante(QStringLiteral("Primeira"));
        QVERIFY(recusou);
        QVERIFY(dlg_->MemoMensagem->toPlainText().contains(QStringLiteral("Primeira")));
    }

    void servicoCaixaSimples() {
        TFMsgService servico(*dlg_);
        QString titulo, mensagem;
        QMessageBox::Icon icone = QMessageBox::NoIcon;
        // messageBox blocks in its own event loop. This zero-delay timer fires inside that loop,
        // finds the visible QMessageBox among the top-level widgets, records it and accepts it.
        QTimer::singleShot(0, this, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *caixa = qobject_cast<QMessageBox *>(w); caixa && caixa->isVisible()) {
                    titulo = caixa->windowTitle();
                    mensagem = caixa->text();
                    icone = caixa->icon();
                    caixa->accept();
                }
            }
        });
        servico.messageBox(QStringLiteral("Houve um erro"), QStringLiteral("Disco cheio."),
                           BoxIcon::Critical);
        QCOMPARE(titulo, QStringLiteral("Houve um erro"));
        QCOMPARE(mensagem, QStringLiteral("Disco cheio."));
        // BoxIcon::Critical reaches the box as QMessageBox::Critical.
        QCOMPARE(icone, QMessageBox::Critical);
    }
};

// A full QApplication is needed, since these tests open widgets.
QTEST_MAIN(TestTFMsg)
#include "tst_tfmsg.moc"
