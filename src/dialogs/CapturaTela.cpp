/*
 * Takes a JPEG of the whole primary screen and puts it on the clipboard and/or in a file.
 */
#include "CapturaTela.h"

#include "MostraErro.h"
#include "util/AtomicFile.h"
#include "util/Error.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

namespace dialogs {

void CapturaTela(bool paraAreaTransferencia, const QString &arquivo) {
    // The old file is removed before the capture, so if the capture then fails no file is left.
    if (!arquivo.isEmpty() && QFile::exists(arquivo) && !QFile::remove(arquivo)) {
        MostraErro(QStringLiteral("Não foi possível gerar o print. Parece que o arquivo ") +
                   arquivo + QStringLiteral(" está aberto."));
        return;
    }
    QScreen *tela = QGuiApplication::primaryScreen();
    // Window id 0 grabs the whole screen; with no primary screen the image is null and the capture
    // fails.
    const QImage imagem = tela ? tela->grabWindow(0).toImage() : QImage();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // Converted to RGB32 and then encoded as JPEG at quality 90 into memory.
    if (imagem.isNull() || !imagem.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPG", 90))
        throw util::Error(QStringLiteral("Não foi possível copiar a tela para o print."));
    buffer.close();

    if (!arquivo.isEmpty())
        util::writeFileAtomically(arquivo, jpeg);
    if (paraAreaTransferencia)
        QGuiApplication::clipboard()->setImage(QImage::fromData(jpeg, "JPG"));
}

} // namespace dialogs
