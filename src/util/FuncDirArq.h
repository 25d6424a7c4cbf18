#pragma once
// The system's file and folder operations, called on the class; it holds no
// state. Folders use the platform's separator: where a folder ends with a
// separator, it is '\' on Windows and '/' elsewhere. Some operations report
// through the "Houve um erro" box and return a failure value, others raise
// util::Error, as each one states.

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace util {

class TFuncDirArq {
public:
    TFuncDirArq() = delete;

    // Replaces `VArq` whole with `VConteudo` and CR LF, in windows-1252, or
    // leaves it as it was. A name longer than 259 characters and every other
    // failure raise util::Error; the result is always true.
    static bool GravaArquivoTxt(const QString &VConteudo, const QString &VArq);

    // Deletes the folder with its content (`VDelPastaRaiz`) or only its
    // content, permanently. An empty `VPasta` deletes nothing. `hHandle` owns
    // the shell's progress windows on Windows; nothing is reported.
    static void RemoveDir(quintptr hHandle, const QString &VPasta, bool VDelPastaRaiz);

    // The root folder of a path, with a trailing separator: the drive's first
    // folder (C:\Sistema\ of C:\Sistema\Dados\a.fdb, /srv/ of /srv/dados/a.fdb),
    // or the server of a network path (\\servidor\ or //servidor/).
    static QString GetDirRaiz(const QString &VPath);

    // Whether the program can write into `VPasta` (ending with a separator);
    // a root, a missing folder or a failed probe shows why and gives false.
    static bool DirValido(const QString &VPasta);

    // The operator's choice of folder through the installed folder chooser,
    // or empty when cancelled.
    static QString SelectDir(const QString &VTitulo, const QString &VInitialDir);

    // Copies (1) or moves (2) the files of `VPastaOrig` matching the pattern
    // `VListaArquivos` into `VPastaDest`, replacing files of the same name;
    // other values do nothing. Failures of single files are skipped.
    static void CopyOrMoveFiles(const QString &VPastaOrig, const QString &VListaArquivos,
                                const QString &VPastaDest, qint32 VCopiaMove);

    // The system folder. A failure shows the "Houve um erro" box and raises.
    static QString GetWinSystemDir();

    // Appends "." + `VExt` unless the name already ends with exactly that
    // extension (letter case counts).
    static void SetExtArqSeNaoTiver(QString &VNomeArq, const QString &VExt);

    // Counts the files (not folders) of `VPasta` with the extension
    // `VExtensao`; the last hidden and the last system one found are named in
    // the out texts.
    static qint32 GetQtdeArq(const QString &VPasta, const QString &VExtensao,
                             QString &VNomeDumSeOculto, QString &VNomeDumSeSystem);

    // Counts the folders directly inside `VPasta`, naming the last hidden and
    // the last system one found.
    static qint32 GetQtdePastaUmNivelAbaixo(const QString &VPasta, QString &VNomeDumaSeOculta,
                                            QString &VNomeDumaSeSystem);

    // The name of the last attribute `VArq` has, in the order Archive,
    // Compressed, Directory, Hidden, Normal, OffLine, ReadOnly, System,
    // Temporary; empty when none or when they cannot be read.
    static QString GetAtributoArquivo(const QString &VArq);

    // True when `VDir` (ending with a separator) holds no entry at all or
    // cannot be read.
    static bool DirIsEmpty(const QString &VDir);

    // Shares `VDir` on the network under `VNome` and waits for the share
    // command to end; the outcome is not reported.
    static void CompartilhaDir(const QString &VDir, const QString &VNome);

    // Downloads `VArqOrig` by FTP from `VHost` into `VPathDest` + `VArqDest`
    // (an existing file is deleted first) and returns whether the file
    // arrived whole. `VPorta` is 21 unless a test says otherwise.
    static bool DownlArqFTPAcbr(const QString &VHost, const QString &VUser, const QString &VPass,
                                const QString &VArqOrig, const QString &VPathDest,
                                const QString &VArqDest, int VPorta = 21);

    // The names of the folders directly inside `VPasta` (given without a
    // trailing separator), in the order the file system returns them.
    static void GetListaPastas(const QString &VPasta, QStringList &VLista);

    // The size of `VArquivo` in bytes. A file that cannot be opened, or one of
    // 2 GiB or more, raises util::Error.
    static qint32 TamanhoArquivo(const QString &VArquivo);

    // The file name part of a path without its extension: nota of a/b/nota.txt
    // (of a\b\nota.txt on Windows).
    static QString GetNomeArquivoSemExtensao(const QString &VNomeArquivo);
};

} // namespace util
