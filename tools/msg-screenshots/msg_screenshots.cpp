// Saves pictures of the message dialog and the progress window for the docs:
//   msg-shot <output folder>
// Run it under a real X server (scripts/screenshots.sh starts Xvfb) so the
// windows are drawn as on a desktop. Caps Lock is reported on, so the
// password request shows its notice.

#include "dialogs/CapsLock.h"
#include "dialogs/TBarraProgresso.h"
#include "dialogs/TFMsg.h"
#include "dialogs/TFProgressos.h"
#include "dialogs/TMeuEdit.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace {

bool falhou = false;

// Saves the dialog once it shows and the window system has drawn it, after
// `prepara`, then closes it.
void aoMostrar(dialogs::TFMsg &dlg, const QString &arquivo,
               const std::function<void()> &prepara = {}) {
    QObject::connect(
        &dlg, &dialogs::TFMsg::mostrado, &dlg,
        [&dlg, arquivo, prepara] {
            QTimer::singleShot(200, &dlg, [&dlg, arquivo, prepara] {
                if (prepara)
                    prepara();
                if (!dlg.grab().save(arquivo)) {
                    std::fprintf(stderr, "could not save %s\n", qPrintable(arquivo));
                    falhou = true;
                }
                dlg.done(dialogs::TFMsg::mrCancel);
            });
        },
        Qt::SingleShotConnection);
}

} // namespace

int main(int argc, char *argv[]) {
    QApplication aplicacao(argc, argv);
    if (argc != 2) {
        std::fputs("usage: msg-shot <output folder>\n", stderr);
        return 2;
    }
    const QDir saida(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(saida.path());
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    dialogs::setLeitorCapsLock([] { return true; });

    dialogs::TFMsg dlg;

    aoMostrar(dlg, saida.filePath(QStringLiteral("msg-erro.png")));
    dlg.VMostraLinkSuporte = true;
    dlg.Erro(QStringLiteral("Não foi possível conectar ao banco de dados ACERVO.FDB no servidor "
                            "192.168.0.10, porta 3050.\r\nVerifique se o servidor está ligado e "
                            "se a rede da loja está funcionando."),
             QStringLiteral("Servidor Varev Udivur MORV 1.0"));

    aoMostrar(dlg, saida.filePath(QStringLiteral("msg-confirmacao-simples.png")));
    dlg.ConfirmacaoSimples(QStringLiteral("Deseja realmente encerrar o servidor? Os terminais "
                                          "deixarão de receber os preços."),
                           QStringLiteral("Sim"), QStringLiteral("Não"));

    aoMostrar(dlg, saida.filePath(QStringLiteral("msg-pedido-senha.png")), [&dlg] {
        dlg.EditValorToRetorno->setText(QStringLiteral("segredo"));
        dlg.EditValorToRetorno->deselect();
    });
    QString senha;
    dlg.PedidoInformacao(senha, QStringLiteral("Informe a senha do administrador:"),
                         dialogs::tfPass, QString(), QString());

    dialogs::TFProgressos progresso;
    progresso.BarraProgresso->setPosicao(45);
    progresso.BarraProgresso->show();
    progresso.show();
    QTimer::singleShot(200, &progresso, [&progresso, &saida] {
        if (!progresso.grab().save(saida.filePath(QStringLiteral("progressos.png"))))
            falhou = true;
        QApplication::quit();
    });
    QApplication::exec();
    return falhou ? 1 : 0;
}
