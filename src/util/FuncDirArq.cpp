#include "FuncDirArq.h"

#include "Ansi.h"
#include "AtomicFile.h"
#include "Error.h"
#include "ErrorBox.h"
#include "FolderChooser.h"
#include "FtpDownload.h"
#include "TextFunctions.h"
#include "platform/FileAttributes.h"
#include "platform/FolderShare.h"
#include "platform/SystemFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>

#ifdef Q_OS_WIN
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#endif

namespace util {

namespace {

using platform::fileAttributes;

#ifdef Q_OS_WIN
constexpr QChar separador = u'\\';
const QString separadores = QStringLiteral("\\/:");
#else
constexpr QChar separador = u'/';
const QString separadores = QStringLiteral("/");
#endif

// The trailing-delimiter rule: blanks at both ends go, and a separator is
// appended unless the text is then empty or already ends with one.
QString comSeparadorFinal(const QString &pasta) {
    const QString limpa = pasta.trimmed();
    if (limpa.isEmpty() || limpa.endsWith(separador))
        return limpa;
    return limpa + separador;
}

// A file system root, or nothing at all: "C:\", "C:" or "\\" on Windows,
// "/" or "//" on Linux.
bool ehRaiz(const QString &pasta) {
    const QString limpa = pasta.trimmed();
#ifdef Q_OS_WIN
    return limpa.size() < 2 || (limpa.size() <= 3 && (limpa.at(1) == u':' || limpa.at(1) == u'\\' ||
                                                      limpa.at(1) == u'/'));
#else
    return limpa.isEmpty() || QDir::cleanPath(limpa) == QStringLiteral("/");
#endif
}

// The position where the file name part of a path begins.
qsizetype inicioDoNome(const QString &caminho) {
    qsizetype i = caminho.size();
    while (i > 0 && !separadores.contains(caminho.at(i - 1)))
        --i;
    return i;
}

// The extension of a path's file name, dot included, or empty. On Linux a
// leading dot marks a hidden file, not an extension.
QString extensao(const QString &caminho) {
    const qsizetype nome = inicioDoNome(caminho);
    const qsizetype ponto = caminho.lastIndexOf(u'.');
#ifdef Q_OS_WIN
    const bool temExtensao = ponto >= nome;
#else
    const bool temExtensao = ponto > nome;
#endif
    return temExtensao ? caminho.mid(ponto) : QString();
}

// A file name pattern with the wildcard rules the callers expect of the
// system: '*' and '?', a pattern ending in ".*" also matching names without an
// extension ("*.*" matches every name), and one ending in a single "." matching
// only names without one. Letter case counts where the file system's does.
class Padrao {
public:
    explicit Padrao(const QString &padrao) {
        QString base = padrao;
        if (base.endsWith(QStringLiteral(".*"))) {
            semPonto_ = regex(base.chopped(2));
        } else if (base.endsWith(u'.') && !base.endsWith(QStringLiteral(".."))) {
            base.chop(1);
            semExtensao_ = true;
        }
        principal_ = regex(base);
    }

    bool casa(const QString &nome) const {
        if (semExtensao_ && nome.contains(u'.'))
            return false;
        return principal_.match(nome).hasMatch() ||
               (semPonto_ && !nome.contains(u'.') && semPonto_->match(nome).hasMatch());
    }

private:
    static QRegularExpression regex(const QString &padrao) {
#ifdef Q_OS_WIN
        const auto opcoes = QRegularExpression::CaseInsensitiveOption;
#else
        const auto opcoes = QRegularExpression::NoPatternOption;
#endif
        return QRegularExpression(QRegularExpression::wildcardToRegularExpression(padrao), opcoes);
    }

    QRegularExpression principal_;
    std::optional<QRegularExpression> semPonto_; // the pattern without its ".*"
    bool semExtensao_ = false;
};

// Every entry of a folder but "." and "..", hidden and system ones included,
// in the order the file system returns them.
QDirIterator entradas(const QString &pasta) {
    return QDirIterator(pasta,
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The attributes of a path, none when they cannot be read.
unsigned atributosDe(const QString &caminho) {
    return fileAttributes(caminho).value_or(0u);
}

// Copies a file over `destino`, which is replaced whole or not at all.
bool copiaArquivo(const QString &origem, const QString &destino) {
    QFile entrada(origem);
    if (!entrada.open(QIODevice::ReadOnly))
        return false;
    QSaveFile saida(destino);
    saida.setDirectWriteFallback(false);
    if (!saida.open(QIODevice::WriteOnly))
        return false;
    char bloco[64 * 1024];
    for (;;) {
        const qint64 lidos = entrada.read(bloco, sizeof bloco);
        if (lidos < 0)
            return false;
        if (lidos == 0)
            break;
        if (saida.write(bloco, lidos) != lidos)
            return false;
    }
    if (!saida.commit())
        return false;
    QFile::setPermissions(destino, entrada.permissions());
    return true;
}

// Moves a file over `destino` in one step where both are on the same file
// system, else by a whole copy followed by deleting the origin.
void moveArquivo(const QString &origem, const QString &destino) {
    std::error_code erro;
    std::filesystem::rename(QFile::encodeName(origem).toStdString(),
                            QFile::encodeName(destino).toStdString(), erro);
    if (!erro)
        return;
    if (erro == std::errc::cross_device_link && copiaArquivo(origem, destino))
        QFile::remove(origem);
}

#ifndef Q_OS_WIN
// Deletes a folder's entries: subfolders with their content, links as links.
void removeConteudo(const QString &pasta) {
    QDirIterator it = entradas(pasta);
    while (it.hasNext()) {
        const QFileInfo entrada = it.nextFileInfo();
        if (entrada.isDir() && !entrada.isSymLink())
            QDir(entrada.filePath()).removeRecursively();
        else
            QFile::remove(entrada.filePath());
    }
}
#endif

} // namespace

bool TFuncDirArq::GravaArquivoTxt(const QString &VConteudo, const QString &VArq) {
    if (VArq.size() > 259)
        throw Error(
            QStringLiteral("Erro de entrada e saída: o caminho %1 não foi encontrado.").arg(VArq));
    writeFileAtomically(VArq, toAnsi(VConteudo + QStringLiteral("\r\n")));
    return true;
}

void TFuncDirArq::RemoveDir(quintptr hHandle, const QString &VPasta, bool VDelPastaRaiz) {
    // Neither a root nor an empty path (the current folder) is ever emptied.
    if (ehRaiz(VPasta))
        return;
    const QString pasta = TrocaUltimoCaractere(VPasta, separador, QString(), true);
#ifdef Q_OS_WIN
    std::wstring origem = pasta.toStdWString();
    if (!VDelPastaRaiz)
        origem += L"\\*.*";
    origem.push_back(L'\0'); // the list ends with two NULs
    SHFILEOPSTRUCTW operacao{};
    operacao.hwnd = reinterpret_cast<HWND>(hHandle);
    operacao.wFunc = FO_DELETE;
    operacao.pFrom = origem.c_str();
    operacao.fFlags = FOF_NOCONFIRMATION;
    ::SHFileOperationW(&operacao);
#else
    // No shell windows on Linux: the folder is deleted quietly.
    Q_UNUSED(hHandle);
    const QFileInfo alvo(pasta);
    if (!VDelPastaRaiz)
        removeConteudo(pasta);
    else if (alvo.isDir() && !alvo.isSymLink())
        QDir(pasta).removeRecursively();
    else
        QFile::remove(pasta);
#endif
}

QString TFuncDirArq::GetDirRaiz(const QString &VPath) {
    const QString sep(separador);
    const bool rede = VPath.startsWith(sep + sep);
    return comSeparadorFinal(CopiaAteSeparador(VPath, sep, rede ? 3 : 2));
}

bool TFuncDirArq::DirValido(const QString &VPasta) {
#ifdef Q_OS_WIN
    const bool raiz = VPasta.size() < 4;
#else
    // Windows refuses C:\ and anything shorter; on Linux the root is "/".
    const bool raiz = ehRaiz(VPasta);
#endif
    if (raiz) {
        showErrorBox(QStringLiteral("O diretório selecionado é inválido. A operação não pode ser "
                                    "salva na raiz. Você precisa informar um pasta."));
        return false;
    }
    if (!QFileInfo(VPasta).isDir()) {
        showErrorBox(QStringLiteral("O diretório ") + VPasta + QStringLiteral(" não existe."));
        return false;
    }
    // The probe has a name of its own, so a file of the operator's is never
    // overwritten or deleted by it.
    QTemporaryFile sonda(QDir(VPasta).filePath(QStringLiteral("TempXXXXXX.txt")));
    if (!sonda.open()) {
        showErrorBox(QStringLiteral("O diretório ") + VPasta +
                     QStringLiteral(" não está disponível para gravações."));
        return false;
    }
    return true;
}

QString TFuncDirArq::SelectDir(const QString &VTitulo, const QString &VInitialDir) {
    return folderChooser().chooseFolder(
        VTitulo.isEmpty() ? QStringLiteral("Indique o diretório desejado") : VTitulo, VInitialDir);
}

void TFuncDirArq::CopyOrMoveFiles(const QString &VPastaOrig, const QString &VListaArquivos,
                                  const QString &VPastaDest, qint32 VCopiaMove) {
    if (VCopiaMove != 1 && VCopiaMove != 2)
        return;
    const QString origem = comSeparadorFinal(VPastaOrig);
    const QString destino = comSeparadorFinal(VPastaDest);
    const Padrao padrao(VListaArquivos);
    QDirIterator it = entradas(origem);
    while (it.hasNext()) {
        const QFileInfo entrada = it.nextFileInfo();
        if (entrada.isDir() || !padrao.casa(entrada.fileName()))
            continue;
        const QString alvo = destino + entrada.fileName();
        if (QFileInfo::exists(alvo) &&
            QFileInfo(alvo).canonicalFilePath() == entrada.canonicalFilePath())
            continue;
        if (VCopiaMove == 1)
            copiaArquivo(entrada.filePath(), alvo);
        else
            moveArquivo(entrada.filePath(), alvo);
    }
}

QString TFuncDirArq::GetWinSystemDir() {
    const platform::SystemFolder sistema = platform::systemFolder();
    if (sistema.folder.isEmpty()) {
        showErrorBox(QStringLiteral("Erro ao tentar recuperar o diretório de sistema."));
        throw Error(sistema.error);
    }
    return sistema.folder;
}

void TFuncDirArq::SetExtArqSeNaoTiver(QString &VNomeArq, const QString &VExt) {
    const QString desejada = u'.' + VExt;
    if (extensao(VNomeArq) != desejada)
        VNomeArq += desejada;
}

qint32 TFuncDirArq::GetQtdeArq(const QString &VPasta, const QString &VExtensao,
                               QString &VNomeDumSeOculto, QString &VNomeDumSeSystem) {
    const QString pasta = comSeparadorFinal(VPasta);
    VNomeDumSeOculto.clear();
    VNomeDumSeSystem.clear();
    const Padrao padrao(QStringLiteral("*.") + VExtensao);
    qint32 quantidade = 0;
    QDirIterator it = entradas(pasta);
    while (it.hasNext()) {
        const QFileInfo entrada = it.nextFileInfo();
        if (entrada.isDir() || !padrao.casa(entrada.fileName()))
            continue;
        ++quantidade;
        const unsigned atributos = atributosDe(entrada.filePath());
        if (atributos & platform::faHidden)
            VNomeDumSeOculto = entrada.fileName();
        if (atributos & platform::faSystem)
            VNomeDumSeSystem = entrada.fileName();
    }
    return quantidade;
}

qint32 TFuncDirArq::GetQtdePastaUmNivelAbaixo(const QString &VPasta, QString &VNomeDumaSeOculta,
                                              QString &VNomeDumaSeSystem) {
    const QString pasta = comSeparadorFinal(VPasta);
    VNomeDumaSeOculta.clear();
    VNomeDumaSeSystem.clear();
    qint32 quantidade = 0;
    QDirIterator it = entradas(pasta);
    while (it.hasNext()) {
        const QFileInfo entrada = it.nextFileInfo();
        if (!entrada.isDir())
            continue;
        ++quantidade;
        const unsigned atributos = atributosDe(entrada.filePath());
        if (atributos & platform::faHidden)
            VNomeDumaSeOculta = entrada.fileName();
        if (atributos & platform::faSystem)
            VNomeDumaSeSystem = entrada.fileName();
    }
    return quantidade;
}

QString TFuncDirArq::GetAtributoArquivo(const QString &VArq) {
    const std::optional<unsigned> atributos = fileAttributes(VArq);
    if (!atributos)
        return QString();
    const struct {
        platform::FileAttribute atributo;
        const char16_t *nome;
    } ordem[] = {
        {platform::faArchive, u"Archive"},     {platform::faCompressed, u"Compressed"},
        {platform::faDirectory, u"Directory"}, {platform::faHidden, u"Hidden"},
        {platform::faNormal, u"Normal"},       {platform::faOffLine, u"OffLine"},
        {platform::faReadOnly, u"ReadOnly"},   {platform::faSystem, u"System"},
        {platform::faTemporary, u"Temporary"},
    };
    QString resultado;
    for (const auto &item : ordem) {
        if (*atributos & item.atributo)
            resultado = QString::fromUtf16(item.nome);
    }
    return resultado;
}

bool TFuncDirArq::DirIsEmpty(const QString &VDir) {
    return !entradas(VDir).hasNext();
}

void TFuncDirArq::CompartilhaDir(const QString &VDir, const QString &VNome) {
    platform::shareFolder(TrocaUltimoCaractere(VDir, separador, QString(), true), VNome);
}

bool TFuncDirArq::DownlArqFTPAcbr(const QString &VHost, const QString &VUser, const QString &VPass,
                                  const QString &VArqOrig, const QString &VPathDest,
                                  const QString &VArqDest, int VPorta) {
    const QString destino = VPathDest + VArqDest;
    if (QFileInfo::exists(destino))
        QFile::remove(destino);
    // The file is written whole, and only when the transfer succeeded.
    return ftpDownload({VHost, VPorta, VUser, VPass, VArqOrig}, destino);
}

void TFuncDirArq::GetListaPastas(const QString &VPasta, QStringList &VLista) {
    VLista.clear();
    QDirIterator it = entradas(VPasta);
    while (it.hasNext()) {
        const QFileInfo entrada = it.nextFileInfo();
        if (entrada.isDir())
            VLista << entrada.fileName();
    }
}

qint32 TFuncDirArq::TamanhoArquivo(const QString &VArquivo) {
    qint64 tamanho = 0;
#ifdef Q_OS_WIN
    // Read-only with no sharing: a file open elsewhere cannot be measured.
    const HANDLE arquivo = ::CreateFileW(reinterpret_cast<LPCWSTR>(VArquivo.utf16()), GENERIC_READ,
                                         0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (arquivo == INVALID_HANDLE_VALUE)
        throw Error(QStringLiteral("Não foi possível abrir o arquivo %1 (erro %2 do sistema).")
                        .arg(VArquivo)
                        .arg(::GetLastError()));
    LARGE_INTEGER bytes{};
    const bool lido = ::GetFileSizeEx(arquivo, &bytes);
    ::CloseHandle(arquivo);
    if (!lido)
        throw Error(QStringLiteral("Não foi possível ler o tamanho do arquivo %1.").arg(VArquivo));
    tamanho = bytes.QuadPart;
#else
    // Linux has no sharing modes: a file open elsewhere is measured too.
    QFile arquivo(VArquivo);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível abrir o arquivo %1: %2")
                        .arg(VArquivo, arquivo.errorString()));
    tamanho = arquivo.size();
#endif
    if (tamanho > std::numeric_limits<qint32>::max())
        throw Error(QStringLiteral("O arquivo %1 tem 2 GB ou mais; o tamanho dele não cabe no "
                                   "resultado.")
                        .arg(VArquivo));
    return qint32(tamanho);
}

QString TFuncDirArq::GetNomeArquivoSemExtensao(const QString &VNomeArquivo) {
    const QString nome = VNomeArquivo.mid(inicioDoNome(VNomeArquivo));
    return nome.chopped(extensao(nome).size());
}

} // namespace util
