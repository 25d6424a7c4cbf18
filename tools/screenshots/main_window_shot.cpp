// Saves pictures of the main window in its two layouts, for the docs:
//   main-window-shot <output folder>
// Run under a real X server (Xvfb) so the window is laid out as on a desktop.
// The compact layout is shown through a marker file of its own.

#include "app/DeveloperMode.h"
#include "app/TFPrincipal.h"
#include "dialogs/MessageService.h"
#include "pricedata/PriceService.h"
#include "terminal/DynamicTerminalLibrary.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

// Prints what a box would say, so a picture never waits on one.
class PrintedMessages final : public dialogs::MessageService {
    static void print(const QString &text) { std::fprintf(stderr, "%s\n", qPrintable(text)); }

public:
    void Erro(const QString &msg, const QString &) override { print(msg); }
    void Sucesso(const QString &msg, int) override { print(msg); }
    void AvisoImportante(const QString &msg) override { print(msg); }
    void AvisoOutros(const QString &msg) override { print(msg); }
    void AvisoHelps(const QString &msg, int) override { print(msg); }
    bool ConfirmacaoSimples(const QString &msg, const QString &, const QString &) override {
        print(msg);
        return false;
    }
    bool ConfirmacaoAtencao(const QString &msg, const QString &, const QString &) override {
        print(msg);
        return false;
    }
    bool ConfirmacaoErro(const QString &msg, const QString &, const QString &) override {
        print(msg);
        return false;
    }
    bool PedidoInformacao(QString &, const QString &msg, dialogs::TFormatoPedidoInformacao,
                          const QString &, const QString &, const QStringList &) override {
        print(msg);
        return false;
    }
    void messageBox(const QString &, const QString &text, dialogs::BoxIcon) override {
        print(text);
    }
};

bool shoot(app::TFPrincipalOptions options, const QString &file) {
    app::TFPrincipal window(std::move(options));
    window.show();
    QApplication::processEvents();
    QTimer::singleShot(300, [] { QApplication::exit(); });
    QApplication::exec();
    return window.grab().save(file);
}

} // namespace

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varev Udivur MORV"));
    if (argc != 2) {
        std::fputs("usage: main-window-shot <output folder>\n", stderr);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());

    PrintedMessages messages;
    dialogs::setMessages(&messages);

    QTemporaryDir scratch;
    app::TFPrincipalOptions options = app::TFPrincipalOptions::standard();
    options.executablePath = scratch.filePath(QStringLiteral("servidor-varev"));
    options.markerPath = scratch.filePath(QStringLiteral("marcador.ini"));
    options.developerFolder = scratch.path() + QDir::separator();
    // The library that accepts every call and connects nobody: a steady picture.
    options.loadLibrary = [] {
        return std::make_shared<terminal::DynamicTerminalLibrary>(
            QDir(QCoreApplication::applicationDirPath())
                .filePath(QStringLiteral("libtermlib_acceptall.so")));
    };
    // A system folder where the start-up checks pass; the picture needs no
    // database, so the first price load is left out.
    QFile program(scratch.filePath(QStringLiteral("GerenciadorMORV.exe")));
    QFile conexao(scratch.filePath(QStringLiteral("Conexao.ini")));
    if (!program.open(QIODevice::WriteOnly) || !conexao.open(QIODevice::WriteOnly))
        return 1;
    conexao.write("[Outros]\r\nTipoCon=1\r\n[Params]\r\nServer=127.0.0.1\r\n");
    conexao.close();
    options.firstPriceLoad = [](pricedata::PriceService &) {
    };
    options.criaAtalho = [](const QString &, const QString &, int, const QString &) {
        return QString();
    };

    bool ok = shoot(options, out.filePath(QStringLiteral("main-console.png")));

    QFile marker(options.markerPath);
    if (!marker.open(QIODevice::WriteOnly))
        return 1;
    marker.write("[Geral]\r\nchaveIdent=" + app::markerText().toUtf8() + "\r\n");
    marker.close();
    ok = shoot(options, out.filePath(QStringLiteral("main-compact.png"))) && ok;
    return ok ? 0 : 1;
}
