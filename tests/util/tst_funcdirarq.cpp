// The file and folder operations of TFuncDirArq, on real temporary folders.
// Paths in the tables are written with '\' and turned into the platform's
// separator.

#include "RecordingMessages.h"
#include "TestFiles.h"
#include "util/Error.h"
#include "util/FolderChooser.h"
#include "util/FuncDirArq.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using util::TFuncDirArq;

using testing_support::readFile;
using testing_support::writeFile;

namespace {

// Turns every backslash of a table path into the platform's separator, so "a\b" becomes "a/b" on
// Linux and stays as it is on Windows.
QString native(QString path) {
    return path.replace(u'\\', QDir::separator());
}

// Always appends one separator after converting to native separators, even when the folder already
// ends with one; on Linux, "/tmp/x" becomes "/tmp/x/".
QString withSep(const QString &folder) {
    return QDir::toNativeSeparators(folder) + QDir::separator();
}

// "name=content" of every file of a folder, folders as "name/", sorted.
QStringList listing(const QString &folder) {
    // The listing is one level deep: a subfolder shows only as "name/" and not its content. Hidden
    // and System are included so that dotfiles and links count as leftovers.
    QStringList result;
    // Without the Subdirectories flag the iterator does not descend, which keeps nested files out
    // of the listing.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QFileInfo entry = it.nextFileInfo();
        // isDir follows links, so a link to a folder is listed as "name/" and its target is not
        // read.
        result << (entry.isDir() ? entry.fileName() + u'/'
                                 : entry.fileName() + u'=' + readFile(entry.filePath()));
    }
    // Sorting makes the comparison independent of the order in which the file system returns
    // entries.
    result.sort();
    return result;
}

// Installs itself as the process-wide folder chooser for as long as it lives. Each request is
// recorded as "title|initialDir" and answered with the current value of answer, so a test can
// script the replies and check what was asked.
class ScriptedChooser final : public util::FolderChooser {
public:
    // setFolderChooser hands back the chooser that was installed before, and it is kept so the
    // destructor can put it back.
    ScriptedChooser()
        : previous_(util::setFolderChooser(this)) {}
    // Restoring the previous chooser keeps this scripted one from outliving the test that made it.
    ~ScriptedChooser() override { util::setFolderChooser(previous_); }
    QString chooseFolder(const QString &title, const QString &initialDir) override {
        calls << title + u'|' + initialDir;
        return answer;
    }
    QStringList calls;
    QString answer;

private:
    // Whatever chooser was installed when this one was made; it is put back on destruction.
    util::FolderChooser *previous_;
};

} // namespace

class TestFuncDirArq : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The old content is longer than the new, so any leftover tail would show if the file were not
    // truncated.
    void gravaArquivoTxtReplacesTheFileInAnsiWithCrLf() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("erro.txt"));
        writeFile(path, "a much longer old content\r\n");
        QVERIFY(TFuncDirArq::GravaArquivoTxt(QStringLiteral("ação\nlinha"), path));
        // The newline inside the text stays a bare LF; only the line end written after the text is
        // CRLF, and the accented letters become single bytes.
        QCOMPARE(readFile(path), QByteArray("a\xe7\xe3o\nlinha\r\n"));
    }

    void gravaArquivoTxtRaisesAndLeavesWhatWasThere() {
        QTemporaryDir dir;
        // The name length is chosen so that the whole path is exactly 260 characters: for a
        // 20-character temp path, the name has 239 characters, and 20 + 1 + 239 = 260.
        const QString tooLong = dir.filePath(QString(260 - dir.path().size() - 1, u'x'));
        QCOMPARE(tooLong.size(), 260);
        // A path this long must raise util::Error and must not leave a created file behind.
        QVERIFY_THROWS_EXCEPTION(util::Error, TFuncDirArq::GravaArquivoTxt(u"x"_qs, tooLong));
        QVERIFY(!QFile::exists(tooLong));

        // Missing parent folders are not created; the write raises instead.
        QVERIFY_THROWS_EXCEPTION(
            util::Error, TFuncDirArq::GravaArquivoTxt(u"x"_qs, dir.filePath(u"no/such/a.txt"_qs)));

        // A folder in the way of the file: the write fails and the folder stays.
        const QString blocked = dir.filePath(u"blocked"_qs);
        // The folder has content, so it cannot simply be replaced by a file of the same name.
        QVERIFY(QDir(dir.path()).mkpath(u"blocked/inner"_qs));
        QVERIFY_THROWS_EXCEPTION(util::Error, TFuncDirArq::GravaArquivoTxt(u"x"_qs, blocked));
        QVERIFY(QFileInfo(blocked + u"/inner"_qs).isDir());
    }

    // All four combinations of removing only the content or the whole folder, with and without a
    // trailing separator.
    void removeDir_data() {
        QTest::addColumn<bool>("whole");
        QTest::addColumn<bool>("trailingSep");
        QTest::addColumn<bool>("folderRemains");
        QTest::newRow("content only") << false << false << true;
        QTest::newRow("content only, trailing separator") << false << true << true;
        QTest::newRow("whole folder") << true << false << false;
        QTest::newRow("whole folder, trailing separator") << true << true << false;
    }
    void removeDir() {
        QFETCH(bool, whole);
        QFETCH(bool, trailingSep);
        QFETCH(bool, folderRemains);
        QTemporaryDir dir;
        const QString target = dir.filePath(u"alvo"_qs);
        const QString outside = dir.filePath(u"fora"_qs);
        // A nested tree and a hidden file check that removal is recursive and reaches dotfiles.
        QVERIFY(QDir(dir.path()).mkpath(u"alvo/sub/deep"_qs));
        QVERIFY(QDir(dir.path()).mkpath(u"fora"_qs));
        writeFile(target + u"/a.txt"_qs, "a");
        writeFile(target + u"/.oculto"_qs, "h");
        writeFile(target + u"/sub/deep/b"_qs, "b");
        writeFile(outside + u"/keep.txt"_qs, "k");
        // A link inside the folder goes as a link; what it points at stays.
        QVERIFY(QFile::link(outside, target + u"/link"_qs));

        // The path is given in native form, with or without a trailing separator, so both
        // spellings must name the same folder.
        TFuncDirArq::RemoveDir(0, trailingSep ? withSep(target) : QDir::toNativeSeparators(target),
                               whole);
        // With whole false the folder itself must survive and be left empty; with whole true it
        // must be gone.
        QCOMPARE(QFileInfo(target).isDir(), folderRemains);
        if (folderRemains)
            QCOMPARE(listing(target), QStringList());
        // The file in the folder the link pointed at is still there, so removal deleted the link
        // without following it.
        QCOMPARE(listing(outside), QStringList{u"keep.txt=k"_qs});
    }

    // The current folder is moved into the temporary folder, so if an empty path were taken as the
    // current folder, keep.txt would disappear.
    void removeDirOfAnEmptyPathDeletesNothing() {
        QTemporaryDir dir;
        writeFile(dir.filePath(u"keep.txt"_qs), "k");
        const QString previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        TFuncDirArq::RemoveDir(0, QString(), false);
        TFuncDirArq::RemoveDir(0, QString(QDir::separator()), false);
        // The current folder is restored before comparing, so later tests run from where they
        // started.
        QDir::setCurrent(previous);
        QCOMPARE(listing(dir.path()), QStringList{u"keep.txt=k"_qs});
    }

    // GetDirRaiz keeps the path up to and including its second separator. For
    // "C:\Sistema\Dados\a.fdb" that is "C:\Sistema\". A leading "\\" counts as one unit, which
    // gives "\\servidor\". With fewer separators the whole path is kept and a separator is added.
    // Blanks are trimmed.
    void getDirRaiz_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("drive path") << "C:\\Sistema\\Dados\\a.fdb"
                                    << "C:\\Sistema\\";
        QTest::newRow("network path") << "\\\\servidor\\pasta\\a.fdb"
                                      << "\\\\servidor\\";
        QTest::newRow("one separator: separator added") << "C:\\a"
                                                        << "C:\\a\\";
        QTest::newRow("absolute path from the root") << "\\srv\\dados\\a.fdb"
                                                     << "\\srv\\";
        // Only a doubled separator at the start is a network prefix; one in the middle counts as
        // two separators.
        QTest::newRow("doubled separator inside is no network path")
            << "C:\\Sistema\\\\Dados\\a.fdb"
            << "C:\\Sistema\\";
        QTest::newRow("no separator, blanks trimmed") << " nome "
                                                      << "nome\\";
        QTest::newRow("empty") << ""
                               << "";
    }
    void getDirRaiz() {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        // Both sides go through native, so on Linux "C:\a" is compared as "C:/a" and the expected
        // "C:/a/".
        QCOMPARE(TFuncDirArq::GetDirRaiz(native(path)), native(expected));
    }

    void dirValido_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<QString>("message");
        // A folder under the system temp folder whose name is not expected to exist; it carries
        // the trailing separator that the message repeats.
        const QString missing = withSep(QDir::tempPath() + u"/nao-existe-5c1e"_qs);
        // The same root message covers the root, a doubled separator and an empty folder, so each
        // of these is refused as a root.
        const QString root = u"Houve um erro: O diretório selecionado é inválido. A operação "
                             "não pode ser salva na raiz. Você precisa informar um pasta."_qs;
        QTest::newRow("root") << QDir::toNativeSeparators(QDir::rootPath()) << false << root;
        QTest::newRow("doubled separator") << native(u"\\\\"_qs) << false << root;
        QTest::newRow("empty") << "" << false << root;
        QTest::newRow("missing") << missing << false
                                 << u"Houve um erro: O diretório "_qs + missing +
                                        u" não existe."_qs;
#ifdef Q_OS_LINUX
        // /proc exists on Linux but cannot be written, which reaches the third check, for a folder
        // that exists but is not writable.
        QTest::newRow("not writable")
            << "/proc/" << false
            << u"Houve um erro: O diretório /proc/ não está disponível para gravações."_qs;
#endif
        // The folder is left empty here and replaced in the test with the per-run temporary
        // folder, which only exists once the test runs.
        QTest::newRow("writable") << "" << true << "";
    }
    void dirValido() {
        QFETCH(QString, folder);
        QFETCH(bool, expected);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // The operator's own Temp.txt is no probe: it stays as it was.
        writeFile(dir.filePath(u"Temp.txt"_qs), "mine");
        if (expected)
            folder = withSep(dir.path());
        // Records every message shown while it lives, so the test can check that at most one was
        // shown.
        testing_support::RecordingMessages messages;
        QCOMPARE(TFuncDirArq::DirValido(folder), expected);
        QCOMPARE(messages.shown, message.isEmpty() ? QStringList() : QStringList{message});
        // Whatever the check writes to test that the folder is writable, it removes again, and the
        // existing Temp.txt keeps its content. For the invalid rows the folder stays as it was.
        QCOMPARE(listing(dir.path()), QStringList{u"Temp.txt=mine"_qs});
    }

    // An empty title is replaced by "Indique o diretório desejado", and the initial folder is
    // passed through unchanged. The chooser's empty answer comes back as an empty string.
    void selectDirAsksTheInstalledChooser() {
        ScriptedChooser chooser;
        chooser.answer = u"/home/loja"_qs;
        QCOMPARE(TFuncDirArq::SelectDir(QString(), u"/home"_qs), u"/home/loja"_qs);
        chooser.answer.clear();
        QCOMPARE(TFuncDirArq::SelectDir(u"Pasta das imagens"_qs, u"/srv"_qs), QString());
        QCOMPARE(chooser.calls, (QStringList{u"Indique o diretório desejado|/home"_qs,
                                             u"Pasta das imagens|/srv"_qs}));
    }

    // orig holds a.txt=new, a hidden .oculto.txt, c.dat, semext and a folder named pasta.txt. dest
    // holds a.txt=old and outro. Mode 1 copies, mode 2 moves, and modes 0 and 3 change nothing.
    void copyOrMoveFiles_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("origin");
        QTest::addColumn<QStringList>("destination");
        // Every row where orig must end exactly as it began, the folder included.
        const QStringList untouched{u".oculto.txt=h"_qs, u"a.txt=new"_qs, u"c.dat=c"_qs,
                                    u"pasta.txt/"_qs, u"semext=s"_qs};
        // a.txt in dest goes from old to new, the hidden file is copied, and the folder pasta.txt
        // is skipped even though its name matches.
        QTest::newRow("copy replaces and takes hidden files, not folders")
            << "*.txt" << 1 << untouched
            << QStringList{u".oculto.txt=h"_qs, u"a.txt=new"_qs, u"outro=o"_qs};
        QTest::newRow("move") << "*.txt" << 2
                              << QStringList{u"c.dat=c"_qs, u"pasta.txt/"_qs, u"semext=s"_qs}
                              << QStringList{u".oculto.txt=h"_qs, u"a.txt=new"_qs, u"outro=o"_qs};
        // As on Windows, "*.*" also matches semext, which has no dot.
        QTest::newRow("*.* is every file")
            << "*.*" << 1 << untouched
            << QStringList{u".oculto.txt=h"_qs, u"a.txt=new"_qs, u"c.dat=c"_qs, u"outro=o"_qs,
                           u"semext=s"_qs};
        // "*." takes only dot-less files: semext moves and a.txt=old in dest stays.
        QTest::newRow("*. is every file without an extension")
            << "*." << 2
            << QStringList{u".oculto.txt=h"_qs, u"a.txt=new"_qs, u"c.dat=c"_qs, u"pasta.txt/"_qs}
            << QStringList{u"a.txt=old"_qs, u"outro=o"_qs, u"semext=s"_qs};
        QTest::newRow("one name") << "c.dat" << 1 << untouched
                                  << QStringList{u"a.txt=old"_qs, u"c.dat=c"_qs, u"outro=o"_qs};
        QTest::newRow("3 does nothing")
            << "*.*" << 3 << untouched << QStringList{u"a.txt=old"_qs, u"outro=o"_qs};
        QTest::newRow("0 does nothing")
            << "*.*" << 0 << untouched << QStringList{u"a.txt=old"_qs, u"outro=o"_qs};
    }
    void copyOrMoveFiles() {
        QFETCH(QString, pattern);
        QFETCH(int, mode);
        QFETCH(QStringList, origin);
        QFETCH(QStringList, destination);
        QTemporaryDir dir;
        QDir root(dir.path());
        QVERIFY(root.mkpath(u"orig/pasta.txt"_qs));
        QVERIFY(root.mkpath(u"dest"_qs));
        writeFile(root.filePath(u"orig/a.txt"_qs), "new");
        writeFile(root.filePath(u"orig/.oculto.txt"_qs), "h");
        writeFile(root.filePath(u"orig/c.dat"_qs), "c");
        writeFile(root.filePath(u"orig/semext"_qs), "s");
        writeFile(root.filePath(u"dest/a.txt"_qs), "old");
        writeFile(root.filePath(u"dest/outro"_qs), "o");

        // Folders without their trailing separator get one.
        TFuncDirArq::CopyOrMoveFiles(QDir::toNativeSeparators(root.filePath(u"orig"_qs)), pattern,
                                     QDir::toNativeSeparators(root.filePath(u"dest"_qs)), mode);
        QCOMPARE(listing(root.filePath(u"orig"_qs)), origin);
        QCOMPARE(listing(root.filePath(u"dest"_qs)), destination);
    }

    // On Linux the folder returned must hold libc.so.6. On every platform it must be an existing
    // absolute folder, and no message may be shown.
    void getWinSystemDirNamesTheSystemLibraries() {
        testing_support::RecordingMessages messages;
        const QString folder = TFuncDirArq::GetWinSystemDir();
        QVERIFY(QFileInfo(folder).isAbsolute());
        QVERIFY(QFileInfo(folder).isDir());
#ifdef Q_OS_LINUX
        QVERIFY2(QFileInfo::exists(folder + u"/libc.so.6"_qs), qPrintable(folder));
#endif
        QCOMPARE(messages.shown, QStringList());
    }

    // ".txt" is added only when the last path part does not already end in ".txt" with the same
    // letter case; an existing other extension is kept before it.
    void setExtArqSeNaoTiver_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("expected");
        QTest::newRow("added") << "nota"
                               << "txt"
                               << "nota.txt";
        QTest::newRow("already there") << "nota.txt"
                                       << "txt"
                                       << "nota.txt";
        QTest::newRow("letter case counts") << "nota.TXT"
                                            << "txt"
                                            << "nota.TXT.txt";
        QTest::newRow("other extension kept") << "nota.csv"
                                              << "txt"
                                              << "nota.csv.txt";
        // The dot sits in a folder name, so the file part "nota" has no extension and gets ".txt".
        QTest::newRow("dot in a folder is no extension") << "pasta.txt\\nota"
                                                         << "txt"
                                                         << "pasta.txt\\nota.txt";
    }
    void setExtArqSeNaoTiver() {
        QFETCH(QString, name);
        QFETCH(QString, ext);
        QFETCH(QString, expected);
        // SetExtArqSeNaoTiver changes its argument in place, so name is both the input and the
        // result.
        name = native(name);
        TFuncDirArq::SetExtArqSeNaoTiver(name, ext);
        QCOMPARE(name, native(expected));
    }

    // a.txt, .b.txt and, on Linux, the fifo e.txt match "txt"; the folder d.txt does not, so the
    // count is 2 or 3. A hidden match is reported through hidden and a special one through system.
    void getQtdeArqCountsFilesAndNamesHiddenAndSystemOnes() {
        QTemporaryDir dir;
        QDir root(dir.path());
        writeFile(root.filePath(u"a.txt"_qs), "");
        writeFile(root.filePath(u".b.txt"_qs), "");
        writeFile(root.filePath(u"c.dat"_qs), "");
        writeFile(root.filePath(u"semext"_qs), "");
        QVERIFY(root.mkpath(u"d.txt"_qs));
        QVERIFY(root.mkpath(u".pasta"_qs));
        // Both start as "stale" to show that each call overwrites them, even with an empty string
        // when no such file exists.
        QString hidden = u"stale"_qs;
        QString system = u"stale"_qs;
        QString expectedSystem;
#ifdef Q_OS_LINUX
        QCOMPARE(::mkfifo(QFile::encodeName(root.filePath(u"e.txt"_qs)).constData(), 0600), 0);
        expectedSystem = u"e.txt"_qs;
#endif
        const qint32 expectedCount = expectedSystem.isEmpty() ? 2 : 3;
        QCOMPARE(TFuncDirArq::GetQtdeArq(dir.path(), u"txt"_qs, hidden, system), expectedCount);
        QCOMPARE(hidden, u".b.txt"_qs);
        QCOMPARE(system, expectedSystem);

        // An empty extension counts only files without one, which here is semext, so the count is
        // 1. A trailing separator on the folder is accepted.
        QCOMPARE(TFuncDirArq::GetQtdeArq(withSep(dir.path()), QString(), hidden, system), 1);
        QCOMPARE(hidden, QString());

        // d.txt and .pasta are the two folders; .pasta is hidden, and no folder is a special file.
        QCOMPARE(TFuncDirArq::GetQtdePastaUmNivelAbaixo(dir.path(), hidden, system), 2);
        QCOMPARE(hidden, u".pasta"_qs);
        QCOMPARE(system, QString());

        // A folder that does not exist counts zero files instead of raising.
        QCOMPARE(TFuncDirArq::GetQtdeArq(dir.filePath(u"nenhuma"_qs), u"txt"_qs, hidden, system),
                 0);
    }

    // The suffix of entry says what to create: "/" a folder, "|" a fifo, and "nada" nothing. Names
    // with "somente-leitura" are made read-only. When several names apply, the later one wins: a
    // hidden folder gives Hidden, and a hidden read-only file gives ReadOnly.
    void getAtributoArquivo_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing") << "nada"
                                 << "";
        QTest::newRow("plain file") << "arquivo"
                                    << "Normal";
        QTest::newRow("folder") << "pasta/"
                                << "Directory";
        QTest::newRow("hidden file") << ".oculto"
                                     << "Hidden";
        QTest::newRow("hidden folder: the later name wins") << ".pasta/"
                                                            << "Hidden";
        QTest::newRow("read-only file") << "somente-leitura"
                                        << "ReadOnly";
        QTest::newRow("hidden read-only file") << ".somente-leitura"
                                               << "ReadOnly";
        QTest::newRow("special file") << "fifo|"
                                      << "System";
    }
    void getAtributoArquivo() {
#ifndef Q_OS_LINUX
        QSKIP("the expected names are the Linux mapping");
#endif
        QFETCH(QString, entry);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QString path = dir.filePath(entry);
        if (entry.endsWith(u'/')) {
            QVERIFY(QDir().mkpath(path));
        } else if (entry.endsWith(u'|')) {
            // The "|" only marks the row; the fifo is created without it.
            path.chop(1);
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (entry != u"nada") {
            writeFile(path, "x");
            if (entry.contains(u"somente-leitura"))
                QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadOther));
        }
        QCOMPARE(TFuncDirArq::GetAtributoArquivo(path), expected);
    }

    // "-" means the folder is never created; a missing folder counts as empty, while a subfolder
    // or a hidden file does not.
    void dirIsEmpty_data() {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("expected");
        QTest::newRow("empty folder") << "" << true;
        QTest::newRow("only an empty subfolder") << "sub/" << false;
        QTest::newRow("only a hidden file") << ".oculto" << false;
        QTest::newRow("missing folder") << "-" << true;
    }
    void dirIsEmpty() {
        QFETCH(QString, content);
        QFETCH(bool, expected);
        QTemporaryDir dir;
        QString folder = withSep(dir.path());
        if (content == u"-")
            folder = withSep(dir.filePath(u"nada"_qs));
        else if (content.endsWith(u'/'))
            QVERIFY(QDir(dir.path()).mkpath(content));
        else if (!content.isEmpty())
            writeFile(dir.filePath(content), "");
        QCOMPARE(TFuncDirArq::DirIsEmpty(folder), expected);
    }

    // A script named net is put first in PATH and writes each argument it gets on its own line
    // into the file named by RECORD. Names with ";" and "$(...)" must arrive as literal arguments
    // and not run as commands.
    void compartilhaDirPassesArgumentsWithoutAShell() {
#ifndef Q_OS_LINUX
        QSKIP("runs a stand-in for the Linux share command");
#endif
        QTemporaryDir dir;
        const QString bin = dir.filePath(u"bin"_qs);
        const QString record = dir.filePath(u"args.txt"_qs);
        QVERIFY(QDir().mkpath(bin));
        writeFile(bin + u"/net"_qs,
                  "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$RECORD\"\n");
        QVERIFY(QFile::setPermissions(bin + u"/net"_qs, QFile::ReadOwner | QFile::ExeOwner));
        const QByteArray oldPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin) + ':' + oldPath);
        qputenv("RECORD", QFile::encodeName(record));

        // The folder is never created; only its path is passed on.
        const QString folder = dir.filePath(u"minha pasta;touch pwned"_qs);
        TFuncDirArq::CompartilhaDir(folder + u'/', u"nome $(touch pwned2)"_qs);
        QCOMPARE(QString::fromUtf8(readFile(record)),
                 u"usershare\nadd\nnome $(touch pwned2)\n"_qs + folder + u'\n');
        QVERIFY(!QFile::exists(u"pwned"_qs) && !QFile::exists(u"pwned2"_qs));

        // No share command on the machine: nothing happens.
        QFile::remove(record);
        // PATH now names a folder that does not exist, so no net command can be found.
        qputenv("PATH", QFile::encodeName(dir.filePath(u"vazio"_qs)));
        TFuncDirArq::CompartilhaDir(folder, u"nome"_qs);
        QVERIFY(!QFile::exists(record));
        qputenv("PATH", oldPath);
    }

    // Only direct subfolders are listed, hidden ones included; deep and the file are not. The
    // "stale" entry shows the list is cleared first.
    void getListaPastasListsFolderNames() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(u"sub/deep"_qs));
        QVERIFY(QDir(dir.path()).mkpath(u".oculta"_qs));
        writeFile(dir.filePath(u"arquivo"_qs), "");
        QStringList list{u"stale"_qs};
        TFuncDirArq::GetListaPastas(QDir::toNativeSeparators(dir.path()), list);
        // Sorted before comparing, since the order of the names is not checked.
        list.sort();
        QCOMPARE(list, (QStringList{u".oculta"_qs, u"sub"_qs}));
        // For a missing folder the list comes back empty.
        TFuncDirArq::GetListaPastas(dir.filePath(u"nada"_qs), list);
        QCOMPARE(list, QStringList());
    }

    void tamanhoArquivo() {
        QTemporaryDir dir;
        const QString small = dir.filePath(u"a.bin"_qs);
        writeFile(small, "12345");
        QCOMPARE(TFuncDirArq::TamanhoArquivo(small), 5);
        // A missing file raises util::Error.
        QVERIFY_THROWS_EXCEPTION(util::Error,
                                 TFuncDirArq::TamanhoArquivo(dir.filePath(u"nada"_qs)));

        // Sparse files: no disk space is used.
        const QString big = dir.filePath(u"big.bin"_qs);
        QFile file(big);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // resize makes sparse files, so sizes around 2 GiB cost no disk space.
        QVERIFY(file.resize(qint64(2147483647)));
        file.close();
        // 2147483647, the largest 32-bit signed value, is still returned; one byte more raises.
        QCOMPARE(TFuncDirArq::TamanhoArquivo(big), 2147483647);
        QVERIFY(file.resize(qint64(2147483648)));
        QVERIFY_THROWS_EXCEPTION(util::Error, TFuncDirArq::TamanhoArquivo(big));
    }

    // Only the last path part is used, and only its last extension goes. In "x.cfg.c" the final
    // ".c" is removed while the ".c" at the start of ".cfg" stays.
    void getNomeArquivoSemExtensao_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("path with extension") << "a\\b\\nota.txt"
                                             << "nota";
        QTest::newRow("no extension") << "a\\b\\nota"
                                      << "nota";
        QTest::newRow("dot only in a folder") << "a.d\\nota"
                                              << "nota";
        QTest::newRow("two extensions: the last goes") << "arq.tar.gz"
                                                       << "arq.tar";
        QTest::newRow("extension text earlier in the name stays") << "x.cfg.c"
                                                                  << "x.cfg";
        QTest::newRow("trailing dot") << "nota."
                                      << "nota";
        QTest::newRow("empty") << ""
                               << "";
#ifndef Q_OS_WIN
        // Not run on Windows: elsewhere, a leading dot makes a hidden name and is not an
        // extension.
        QTest::newRow("hidden file keeps its leading dot") << "a\\.config"
                                                           << ".config";
#endif
    }
    void getNomeArquivoSemExtensao() {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(TFuncDirArq::GetNomeArquivoSemExtensao(native(path)), expected);
    }
};

QTEST_GUILESS_MAIN(TestFuncDirArq)
#include "tst_funcdirarq.moc"
