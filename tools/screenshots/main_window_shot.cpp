// Saves pictures of the main window in its two layouts, of the local tables'
// tabs, of the Messages tab with text drawn into its picture, of a simulated
// terminal's settings read into the configuration pages, in English and
// Portuguese, and of the "Not found" tab and the status line's figures, for
// the docs:
//   main-window-shot <output folder>
// Run under a real X server (Xvfb) so the window is laid out as on a desktop.
// The compact layout is shown through a marker file of its own.

#include "admin/ConfigurationPages.h"
#include "admin/ImageGrid.h"
#include "admin/MessagesPage.h"
#include "admin/NotFoundPage.h"
#include "admin/NotFoundReport.h"
#include "admin/ProductsGrid.h"
#include "admin/RadioGroup.h"
#include "app/DeveloperMode.h"
#include "app/TFPrincipal.h"
#include "dialogs/MessageService.h"
#include "pricedata/PriceService.h"
#include "terminal/DynamicTerminalLibrary.h"
#include "terminal/ScanFigures.h"
#include "terminal/SelectedTerminal.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <functional>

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

// Opens the window, lets `prepare` set it up, and saves its picture.
bool shoot(app::TFPrincipalOptions options, const QString &file,
           const std::function<void(app::TFPrincipal &)> &prepare = {}) {
    app::TFPrincipal window(std::move(options));
    if (prepare)
        prepare(window);
    window.show();
    QApplication::processEvents();
    QTimer::singleShot(300, [] { QApplication::exit(); });
    QApplication::exec();
    return window.grab().save(file);
}

bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The console's own files of the program folder: the language texts, the
// sample pictures with their list, a card table and a few products.
bool installConsoleFiles(const QString &folder) {
    const QDir bin(QCoreApplication::applicationDirPath());
    QDir(folder).mkpath(QStringLiteral("images"));
    for (const QString &name : {QStringLiteral("lg_eng.ini"), QStringLiteral("lg_port.ini")})
        if (!QFile::copy(bin.filePath(name), QDir(folder).filePath(name)))
            return false;
    for (const QString &name : QDir(bin.filePath(QStringLiteral("images"))).entryList(QDir::Files))
        if (!QFile::copy(bin.filePath(QStringLiteral("images/") + name),
                         QDir(folder).filePath(QStringLiteral("images/") + name)))
            return false;
    return writeFile(QDir(folder).filePath(QStringLiteral("images.txt")),
                     "oferta.bmp|2|3|\r\ncodigo.bmp|0|5|\r\nbemvindo.bmp|1|3|\r\n") &&
           writeFile(QDir(folder).filePath(QStringLiteral("cardtab.txt")),
                     "1001|Maria Souza|120 pontos|\r\n1002|Jo\xe3o da Silva|35 pontos|\r\n"
                     "2040|Ana Ara\xfajo|8 pontos|\r\n");
}

std::shared_ptr<const pricedata::PriceTable> sampleProducts() {
    pricedata::PriceTable::Builder b;
    b.add(48050000, "Arroz agulhinha 5 kg", "7890001000375", "1-VAREJO");
    b.add(461500,
          "Caf\xe9 torrado e mo\xed"
          "do 500 g",
          "7890001001853", "1-VAREJO");
    b.add(89900, "Feij\xe3o carioca 1 kg", "7890001002201", "1-VAREJO");
    b.add(1234567890, "Geladeira frost free 400 L", "7890001009999", "1-VAREJO");
    b.add(45000, "P\xe3o de forma integral", "7890001003305", "1-VAREJO");
    return std::make_shared<const pricedata::PriceTable>(b.finish());
}

// Shows a tab of the console, with sample products in their grid.
std::function<void(app::TFPrincipal &)> showTab(QWidget *app::TFPrincipal::*page) {
    return [page](app::TFPrincipal &w) {
        w.GridProdutos->PreencheGradeProdutos(sampleProducts());
        w.PageControl1->setCurrentWidget(w.*page);
        w.GridImages->setCurrentCell(1, 0);
    };
}

// The Messages tab with both lines drawn into the instant image.
void showMessages(app::TFPrincipal &w) {
    w.PageControl1->setCurrentWidget(w.TabSheet2);
    w.Messages->BtnTr1Click(w.Messages->BtnTr1);
    w.Messages->BtnTr1Click(w.Messages->BtnTr2);
}

// A price service whose loads bring the sample products.
std::unique_ptr<pricedata::PriceService> samplePrices() {
    pricedata::PriceService::Options o;
    o.fetch = [](pricedata::FbConnection &, const QString &, std::size_t, std::size_t) {
        return *sampleProducts();
    };
    return std::make_unique<pricedata::PriceService>(std::move(o));
}

// A not-found report of some weeks in a shop: a few codes scanned often, and
// codes dropped earlier to keep the list within its cap.
QByteArray sampleNotFound() {
    admin::NotFoundReport report;
    const QDateTime start(QDate(2024, 5, 6), QTime(8, 12, 40));
    const struct {
        const char *code;
        int count;
        int terminal;
    } codes[] = {{"7896004000017", 41, 12}, {"0789100010010", 17, 11}, {"7891150054129", 9, 12},
                 {"2000000012345", 6, 13},  {"7898024390014", 3, 11},  {"00012", 2, 13},
                 {"7891000315507", 1, 12}};
    for (const auto &c : codes)
        for (int i = 0; i < c.count; ++i)
            report.record(QString::fromLatin1(c.code), c.terminal,
                          start.addSecs(i * 7919 + c.terminal * 613 + c.count * 97));
    return report.serialize().replace("descartados;0", "descartados;2318");
}

// The "Not found" tab over the sample report, with the status line's figures.
void showNotFound(app::TFPrincipal &w) {
    w.PageControl1->setCurrentWidget(w.TabSheet8);
    for (int i = 0; i < 23; ++i)
        w.core().figures().record(11 + i % 3, i % 6 != 0);
    w.TimerFiguresTimer();
}

// The received log with a few scans answered, and the status line's figures.
void showFigures(app::TFPrincipal &w) {
    w.PageControl1->setCurrentWidget(w.TabSheet4);
    for (const char *line : {"#7890001000375", "#7896004000017", "#7890001002201", "#7890001001853",
                             "#0789100010010", "#7890001003305"})
        w.core().appendLog(QString::fromLatin1(line));
    for (int i = 0; i < 47; ++i)
        w.core().figures().record(11 + i % 3, i % 9 != 0);
    w.TimerFiguresTimer();
}

// Runs the window's timers until `done` holds; false after `ms` without.
bool waitUntil(const std::function<bool()> &done, int ms) {
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

// The Configuration, WiFi and Messages tabs after reading the settings of a
// simulated terminal on the terminal library, in English and in Portuguese.
// The terminal first gets Wi-Fi and update-server settings as an installer
// would send them, so that every group has something to show.
bool shootConfiguration(app::TFPrincipalOptions options, const QDir &out) {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        return false;
    const QString port = QString::number(probe.serverPort());
    probe.close();
    qputenv("TERMLIB_PORT", port.toLatin1());
    const QDir bin(QCoreApplication::applicationDirPath());
    options.loadLibrary = [bin] {
        return std::make_shared<terminal::DynamicTerminalLibrary>(
            bin.filePath(terminal::DynamicTerminalLibrary::defaultFileName()));
    };
    // The terminal connects once the window has started the server.
    app::TFPrincipal w(std::move(options));
    w.show();
    QTemporaryDir pictures;
    QProcess sim;
    sim.start(bin.filePath(QStringLiteral("terminal-sim")),
              {"interactive", "--port", port, "--address", "192.168.0.21", "--pictures",
               pictures.path()});
    if (!sim.waitForStarted())
        return false;
    struct Stop {
        QProcess &sim;
        ~Stop() {
            sim.write("quit\n");
            sim.closeWriteChannel();
            if (!sim.waitForFinished(3000))
                sim.kill();
        }
    } stop{sim};

    if (!waitUntil([&] { return terminal::SelectedTerminal > 0; }, 10000))
        return false;
    admin::ConfigurationPages &p = *w.Configuration;
    p.Edit10->setText(QStringLiteral("192.168.0.1"));
    p.Edit11->setText(QStringLiteral("192.168.0.1"));
    p.Edit12->setText(QStringLiteral("ENTRADA-01"));
    p.Edit13->setText(QStringLiteral("ftp://192.168.0.2/terminais/atualizacao"));
    p.Edit14->setText(QStringLiteral("terminais"));
    p.Edit15->setText(QStringLiteral("pr3\u00e7o"));
    p.GrpEnbWiFi->item(1)->click();
    p.GrpModeWiFi->item(0)->click();
    p.EDssid->setText(QStringLiteral("Loja-Centro"));
    p.CBchannel->setEditText(QStringLiteral("6"));
    p.GrpWEPWiFi->item(1)->click();
    p.EDwepkey->setText(QStringLiteral("A1B2C3D4E5"));
    p.BtnSendUpdConfig->click();
    p.BtnSendWlanConfig->click();
    for (QLineEdit *box :
         {p.Edit10, p.Edit11, p.Edit12, p.Edit13, p.Edit14, p.Edit15, p.EDssid, p.EDwepkey})
        box->clear();
    for (QPushButton *b :
         {p.BtnGetCfg, p.BtnGetUpdConfig, p.BtnGetParam, p.BtnGetWlanConfig, p.BtnGetMAC})
        b->click();
    if (!waitUntil(
            [&] {
                for (int shape = 5; shape <= 12; ++shape)
                    if (w.core().lamps().color(shape) != terminal::LampColor::Green)
                        return false;
                return true;
            },
            5000))
        return false;

    bool ok = true;
    const std::pair<QWidget *, const char *> tabs[] = {{w.TabSheet6, "tab-configuration"},
                                                       {w.TabSheet7, "tab-wifi"},
                                                       {w.TabSheet2, "tab-messages-mac"}};
    for (const char *language : {"en", "pt"}) {
        if (QLatin1String(language) == QLatin1String("pt")) {
            // The interface box names the interface in the language of the read.
            w.Portugues1->trigger();
            p.BtnGetMAC->click();
            if (!waitUntil([&] { return w.core().lamps().color(12) == terminal::LampColor::Green; },
                           5000))
                return false;
        }
        for (const auto &[page, name] : tabs) {
            w.PageControl1->setCurrentWidget(page);
            waitUntil([] { return false; }, 200);
            ok = w.grab().save(
                     out.filePath(QStringLiteral("%1-%2.png")
                                      .arg(QLatin1String(name), QLatin1String(language)))) &&
                 ok;
        }
    }
    return ok;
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

    if (!installConsoleFiles(scratch.path()))
        return 1;
    bool ok = shoot(options, out.filePath(QStringLiteral("main-console.png")));
    ok = shoot(options, out.filePath(QStringLiteral("tab-products-en.png")),
               showTab(&app::TFPrincipal::TabSheet1)) &&
         ok;
    ok = shoot(options, out.filePath(QStringLiteral("tab-card-en.png")),
               showTab(&app::TFPrincipal::TabSheet5)) &&
         ok;
    ok = shoot(options, out.filePath(QStringLiteral("tab-images-en.png")),
               showTab(&app::TFPrincipal::TabSheet3)) &&
         ok;
    ok = shoot(options, out.filePath(QStringLiteral("tab-messages-en.png")), showMessages) && ok;
    ok = shootConfiguration(options, out) && ok;
    // The price table and the report the figures and the tab show.
    app::TFPrincipalOptions loaded = options;
    loaded.priceService = samplePrices;
    loaded.firstPriceLoad = [](pricedata::PriceService &prices) {
        prices.AtualizaPrecosAndWait();
    };
    const QString report = scratch.filePath(admin::NotFoundReport::fileName());
    if (!writeFile(report, sampleNotFound()))
        return 1;
    ok = shoot(loaded, out.filePath(QStringLiteral("tab-notfound-en.png")), showNotFound) && ok;
    ok = shoot(loaded, out.filePath(QStringLiteral("main-status-line.png")), showFigures) && ok;
    // The same console in Portuguese, as the settings file chooses it.
    if (!writeFile(scratch.filePath(QStringLiteral("tc501.ini")),
                   "[GENERAL]\r\nlanguage=lg_port.ini\r\n"))
        return 1;
    ok = shoot(loaded, out.filePath(QStringLiteral("tab-notfound-pt.png")), showNotFound) && ok;
    QFile::remove(report);
    ok = shoot(options, out.filePath(QStringLiteral("main-console-pt.png")),
               showTab(&app::TFPrincipal::TabSheet3)) &&
         ok;
    ok = shoot(options, out.filePath(QStringLiteral("tab-products-pt.png")),
               showTab(&app::TFPrincipal::TabSheet1)) &&
         ok;
    ok = shoot(options, out.filePath(QStringLiteral("tab-images-pt.png")),
               showTab(&app::TFPrincipal::TabSheet3)) &&
         ok;
    ok = shoot(options, out.filePath(QStringLiteral("tab-messages-pt.png")), showMessages) && ok;

    QFile marker(options.markerPath);
    if (!marker.open(QIODevice::WriteOnly))
        return 1;
    marker.write("[Geral]\r\nchaveIdent=" + app::markerText().toUtf8() + "\r\n");
    marker.close();
    ok = shoot(options, out.filePath(QStringLiteral("main-compact.png"))) && ok;
    return ok ? 0 : 1;
}
