#include "CapturaTela.h"

#include "MostraErro.h"
#include "util/AtomicFile.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

namespace dialogs {

void CapturaTela(bool paraAreaTransferencia, const QString &arquivo) {
    if (!arquivo.isEmpty() && QFile::exists(arquivo) && !QFile::remove(arquivo)) {
        MostraErro(QStringLiteral("Não foi possível gerar o print. Parece que o arquivo ") +
                   arquivo + QStringLiteral(" está aberto."));
        return;
    }
    QScreen *tela = QGuiApplication::primaryScreen();
    if (!tela)
        return;
    const QImage imagem = tela->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);

    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "JPG", 90);
    buffer.close();

    if (!arquivo.isEmpty())
        util::writeFileAtomically(arquivo, jpeg);
    if (paraAreaTransferencia)
        QGuiApplication::clipboard()->setImage(QImage::fromData(jpeg, "JPG"));
}

} // namespace dialogs
