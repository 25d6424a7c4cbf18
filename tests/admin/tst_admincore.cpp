// The administration core without a window: table files, the editing rules
// of the local tables, display pictures, picture names, the settings file and
// the language texts.

#include "Bitmap.h"
#include "TestFiles.h"
#include "admin/DisplayImage.h"
#include "admin/ImageFolder.h"
#include "admin/LanguageTexts.h"
#include "admin/TableEditing.h"
#include "admin/TableFile.h"
#include "admin/Tc501Settings.h"
#include "util/Error.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

using namespace admin;
using testing_support::readFile;
using testing_support::writeFile;

using Rows = std::vector<GridRow>;
// Registering Rows lets QTest::addColumn and QFETCH carry whole row lists as test data.
Q_DECLARE_METATYPE(Rows)

namespace {

// A grid of a title row and the given data rows.
void fill(StringGridModel &grid, const Rows &rows) {
    grid.setText(0, 0, QStringLiteral("title"));
    grid.appendRows(rows);
}

QByteArray savedBytes(const Rows &rows) {
    // The temporary folder is deleted when this returns, so the bytes are read before that
    // happens.
    QTemporaryDir dir;
    StringGridModel grid(1, false);
    fill(grid, rows);
    const QString path = dir.filePath(QStringLiteral("t.txt"));
    SaveGridToFile(path, grid);
    return readFile(path);
}

// A picture with areas of every luminance and fine detail, so any
// difference of conversion shows.
QImage testPicture() {
    // The size is not 128×64, so loading must resize the picture. The three channels use different
    // strides, so neighbouring pixels differ.
    QImage picture(203, 97, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb((x * 5) % 256, (y * 7) % 256, ((x ^ y) * 3) % 256));
    return picture;
}

QByteArray encoded(const QImage &picture, const char *format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // On failure the returned bytes are empty.
    picture.save(&buffer, format);
    return bytes;
}

std::vector<uint8_t> terminalPixels(const QByteArray &bmp) {
    std::string error;
    const auto pixels = termlib::bitmap::displayPixelsFromBmp(
        {reinterpret_cast<const uint8_t *>(bmp.constData()), std::size_t(bmp.size())}, error);
    // A picture the library rejects yields an empty vector, so any comparison against real pixels
    // fails visibly.
    return pixels ? *pixels : std::vector<uint8_t>{};
}

} // namespace

class TestAdminCore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tableFileBytes_data() {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QByteArray>("bytes");
        // Only data rows are written and the title row is not. Each cell is followed by '|' and
        // each line ends with CRLF.
        QTest::newRow("title row only") << Rows{} << QByteArray();
        QTest::newRow("all-empty rows skipped") << Rows{{}, {}} << QByteArray();
        QTest::newRow("card row") << Rows{{"123", "Maria", "10"}}
                                  << QByteArray("123|Maria|10|\r\n");
        QTest::newRow("empty cells kept")
            << Rows{{"", "0", "3"}, {}, {"a", "", ""}} << QByteArray("|0|3|\r\na|||\r\n");
        // A bar inside a cell is written as is. Reading it back gives the split shown in
        // tableFileRead's "extra bars" row.
        QTest::newRow("bar in a cell") << Rows{{"a|b", "c", "d"}} << QByteArray("a|b|c|d|\r\n");
        // Text is stored as windows-1252 bytes, one byte per character.
        QTest::newRow("windows-1252")
            << Rows{{"Ação €", "", ""}} << QByteArray("A\xe7\xe3o \x80|||\r\n");
    }

    void tableFileBytes() {
        QFETCH(Rows, rows);
        QFETCH(QByteArray, bytes);
        QCOMPARE(savedBytes(rows), bytes);
    }

    void tableFileRead_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Rows>("rows");
        QTest::newRow("as saved") << QByteArray("123|Maria|10|\r\n|0|3|\r\n")
                                  << Rows{{"123", "Maria", "10"}, {"", "0", "3"}};
        QTest::newRow("LF only, last bar missing")
            << QByteArray("1|2|3\nx|y|\n") << Rows{{"1", "2", "3"}, {"x", "y", ""}};
        // The first field goes to column 0 and the last to column 2; everything between is joined
        // back with '|' into column 1. So "a|b|c|d|" becomes a, "b|c", d.
        QTest::newRow("extra bars rejoin into column 1")
            << QByteArray("a|b|c|d|\r\n") << Rows{{"a", "b|c", "d"}};
        // Blank lines are skipped and a last line with no line ending is still read. Missing cells
        // come back as empty strings.
        QTest::newRow("empty lines and no ending")
            << QByteArray("\r\n\r\nq||\r\nw") << Rows{{"q", "", ""}, {"w", "", ""}};
        QTest::newRow("windows-1252")
            << QByteArray("A\xe7\xe3o \x80|||\r\n") << Rows{{"Ação €", "", ""}};
    }

    void tableFileRead() {
        QFETCH(QByteArray, bytes);
        QFETCH(Rows, rows);
        QCOMPARE(parseTableFile(bytes), rows);
    }

    void saveThenRead() {
        const Rows rows{{"7891", "Café", "R$ 1,00"}, {"", "0", "3"}, {"x", "", "1"}};
        QTemporaryDir dir;
        StringGridModel grid(1, false);
        fill(grid, rows);
        const QString path = dir.filePath(QStringLiteral("cardtab.txt"));
        SaveGridToFile(path, grid);
        QCOMPARE(readTableFile(path), rows);
        // A file that does not exist is an error for readTableFile.
        QVERIFY_THROWS_EXCEPTION(util::Error,
                                 readTableFile(dir.filePath(QStringLiteral("no.txt"))));
    }

    // A save that cannot be made leaves the old file byte for byte.
    void failedSaveKeepsTheOldFile_data() {
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::newRow("read-only folder") << true;
        QTest::newRow("temporary file cannot be made") << false;
    }

    void failedSaveKeepsTheOldFile() {
        QFETCH(bool, readOnlyFolder);
        if (readOnlyFolder && geteuid() == 0)
            QSKIP("permissions do not hold for root");
        QTemporaryDir dir;
        // The longest name the folder takes: the temporary name beside it is
        // longer than any name may be.
        const QString name = readOnlyFolder ? QStringLiteral("cardtab.txt") : QString(255, 'c');
        const QString path = dir.filePath(name);
        writeFile(path, "old|file|\r\n");
        if (readOnlyFolder)
            QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        StringGridModel grid(1, false);
        fill(grid, {{"new", "", ""}});
        QVERIFY_THROWS_EXCEPTION(util::Error, SaveGridToFile(path, grid));
        // Write permission is restored so the folder can be listed here and removed by
        // QTemporaryDir afterwards.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(readFile(path), QByteArray("old|file|\r\n"));
        // A single entry means no temporary file was left behind by the failed save.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    }

    void tableOfButton_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("table");
        QTest::newRow("BtnProdSave") << "BtnProdSave" << int(LocalTable::Products);
        QTest::newRow("BTNCARDDEL") << "BTNCARDDEL" << int(LocalTable::Card);
        QTest::newRow("btnimgx") << "btnimgx" << int(LocalTable::Images);
        QTest::newRow("BtnIm") << "BtnIm" << -1;
        QTest::newRow("Button6") << "Button6" << -1;
        // -1 stands for an empty optional from tableOfButton. The names above show that letter
        // case does not matter.
        QTest::newRow("empty") << "" << -1;
    }

    void tableOfButton() {
        QFETCH(QString, name);
        QFETCH(int, table);
        const auto found = admin::tableOfButton(name);
        QCOMPARE(found ? int(*found) : -1, table);
    }

    void deleteRows_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("imageRow");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<QStringList>("column0"); // after the delete
        QTest::addColumn<int>("current");
        // Deleting the title row changes nothing and returns 0.
        QTest::newRow("row 0 stays") << 3 << false << 0 << QStringList{"t", "r1", "r2"} << 0;
        // The only data row is emptied rather than removed. A picture row instead gets "0" and "3"
        // in columns 1 and 2, as checked below.
        QTest::newRow("only data row emptied") << 2 << false << 1 << QStringList{"t", ""} << 1;
        QTest::newRow("picture row refilled") << 2 << true << 1 << QStringList{"t", ""} << 1;
        QTest::newRow("rows below move up")
            << 5 << false << 2 << QStringList{"t", "r1", "r3", "r4"} << 2;
        // Deleting the last row makes the row above it current: 3 becomes 2.
        QTest::newRow("last row") << 4 << false << 3 << QStringList{"t", "r1", "r2"} << 2;
        // A row past the end leaves the grid alone and returns the given index unchanged.
        QTest::newRow("row not there") << 3 << false << 7 << QStringList{"t", "r1", "r2"} << 7;
    }

    void deleteRows() {
        QFETCH(int, rows);
        QFETCH(bool, imageRow);
        QFETCH(int, deleted);
        QFETCH(QStringList, column0);
        QFETCH(int, current);
        StringGridModel grid(rows, false);
        grid.setText(0, 0, QStringLiteral("t"));
        // Column 1 is filled too, so the emptied-row case can show that the deletion cleared it.
        for (int r = 1; r < rows; ++r) {
            grid.setText(r, 0, QStringLiteral("r%1").arg(r));
            grid.setText(r, 1, QStringLiteral("x"));
        }
        QCOMPARE(deleteGridRow(grid, deleted, imageRow), current);
        QStringList after;
        for (int r = 0; r < grid.rowCount(); ++r)
            after << grid.text(r, 0);
        QCOMPARE(after, column0);
        if (rows == 2 && deleted == 1) {
            QCOMPARE(grid.text(1, 1), imageRow ? QStringLiteral("0") : QString());
            QCOMPARE(grid.text(1, 2), imageRow ? QStringLiteral("3") : QString());
        }
    }

    void addAndReplaceRows() {
        StringGridModel grid(5, true);
        // The new row is appended at index 5 of the 5-row grid, with the same "0" and "3" defaults
        // as a refilled picture row.
        QCOMPARE(addGridRow(grid, true), 5);
        QCOMPARE(grid.text(5, 1), QStringLiteral("0"));
        QCOMPARE(grid.text(5, 2), QStringLiteral("3"));
        grid.setText(0, 0, QStringLiteral("CardCode"));
        replaceDataRows(grid, {{"1", "a", "b"}}, 2);
        QCOMPARE(grid.rowCount(), 2);
        QCOMPARE(grid.text(0, 0), QStringLiteral("CardCode"));
        QCOMPARE(grid.text(1, 1), QStringLiteral("a"));
        // With no rows given, the grid keeps the title and a single empty data row, so rowCount is
        // still 2.
        replaceDataRows(grid, {}, 2);
        QCOMPARE(grid.rowCount(), 2);
        QCOMPARE(grid.text(1, 0), QString());
        QCOMPARE(grid.text(9, 9), QString()); // not there: empty, no exception
    }

    void clearDisplayImage() {
        QImage image(10, 10, QImage::Format_RGB32);
        image.fill(Qt::red);
        ClearDisplayImage(image);
        QCOMPARE(image.size(), QSize(128, 64));
        QCOMPARE(image.format(), QImage::Format_Mono);
        QCOMPARE(image.pixel(0, 0), qRgb(255, 255, 255));
        // 128 pixels per row at 8 per byte gives 16 bytes, times 64 rows. Zero bits here stand for
        // white pixels.
        QCOMPARE(displayPixels(image), std::vector<uint8_t>(16 * 64, 0));
    }

    // The preview's pixels are the terminal library's for every picture kind.
    void loadDisplayImageAsTheTerminalLibrary_data() {
        QTest::addColumn<QByteArray>("file");
        const QImage picture = testPicture();
        QTest::newRow("24-bit BMP") << encoded(picture, "BMP");
        // Indexed and mono BMPs are included so each BMP pixel layout is compared.
        QTest::newRow("8-bit BMP")
            << encoded(picture.convertToFormat(QImage::Format_Indexed8), "BMP");
        QTest::newRow("1-bit BMP") << encoded(picture.convertToFormat(QImage::Format_Mono), "BMP");
        QTest::newRow("PNG") << encoded(picture, "PNG");
    }

    void loadDisplayImageAsTheTerminalLibrary() {
        QFETCH(QByteArray, file);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p"));
        writeFile(path, file);
        QImage image;
        QVERIFY(LoadDisplayImage(image, path));
        QCOMPARE(image.format(), QImage::Format_Mono);
        QCOMPARE(image.size(), QSize(128, 64));
        // A PNG decodes to the same colours as the BMP of the same picture.
        QImage decoded;
        QVERIFY(decoded.loadFromData(file));
        const std::vector<uint8_t> expected =
            terminalPixels(encoded(decoded.convertToFormat(QImage::Format_RGB32), "BMP"));
        QCOMPARE(expected.size(), std::size_t(16 * 64));
        QCOMPARE(displayPixels(image), expected);
        // Without this check, two all-white results would match and prove nothing.
        QVERIFY(std::count(expected.begin(), expected.end(), 0) < 16 * 64); // not all white
    }

    void loadDisplayImageFailures() {
        QTemporaryDir dir;
        QImage image;
        ClearDisplayImage(image);
        // One black pixel makes the image differ from a cleared one, so a failed load that reset
        // the image would be caught.
        image.setPixel(0, 0, 0);
        const QImage before = image;
        QVERIFY(!LoadDisplayImage(image, dir.filePath(QStringLiteral("missing.bmp"))));
        QVERIFY(!LoadDisplayImage(image, dir.path())); // a folder is no picture
        writeFile(dir.filePath(QStringLiteral("bad.bmp")), "BM not a picture");
        // A file that exists but cannot be decoded throws, while a missing file or a folder only
        // returns false. Neither kind of failure alters image.
        QVERIFY_THROWS_EXCEPTION(util::Error,
                                 LoadDisplayImage(image, dir.filePath(QStringLiteral("bad.bmp"))));
        QCOMPARE(image, before);
    }

    void savedDisplayImageReadsBack() {
        QTemporaryDir dir;
        QImage image;
        ClearDisplayImage(image);
        for (int x = 0; x < 128; x += 3)
            image.setPixel(x, x / 2, 0);
        const QString path = dir.filePath(QStringLiteral("temp.bmp"));
        saveDisplayImage(image, path);
        QImage back;
        QVERIFY(LoadDisplayImage(back, path));
        QCOMPARE(displayPixels(back), displayPixels(image));
    }

    void imageNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("found");
        QTest::newRow("plain") << "promo.bmp" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("parent") << "../promo.bmp" << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("backslash") << "sub\\promo.bmp" << false;
        QTest::newRow("drive") << "C:promo.bmp" << false;
        QTest::newRow("folder") << "folder.bmp" << false;
        QTest::newRow("missing") << "other.bmp" << false;
    }

    void imageNames() {
        QFETCH(QString, name);
        QFETCH(bool, found);
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("images/promo.bmp")), "x");
        // promo.bmp also exists beside the images folder; the found path must still be the one
        // inside images.
        writeFile(dir.filePath(QStringLiteral("promo.bmp")), "x");
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("images/folder.bmp")));
        const QString path = imageFilePath(dir.path(), name);
        // An empty path means the name was refused or not found.
        QCOMPARE(!path.isEmpty(), found);
        if (found)
            QCOMPARE(path, dir.filePath(QStringLiteral("images/promo.bmp")));
    }

    void settingsDefaults_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("no file") << QByteArray();
        // A display time that is not a number falls back to the default of 4, like the other
        // settings.
        QTest::newRow("display time abc") << QByteArray("[MESSAGE]\r\ntimeex=abc\r\n");
    }

    void settingsDefaults() {
        QFETCH(QByteArray, file);
        QTemporaryDir dir;
        if (!file.isNull())
            writeFile(Tc501Settings::path(dir.path()), file);
        const Tc501Settings s = Tc501Settings::load(dir.path());
        QCOMPARE(s.currency, QStringLiteral("R$"));
        QCOMPARE(s.language, QStringLiteral("lg_eng.ini"));
        QCOMPARE(s.line1, QStringLiteral("Gande Promoção"));
        QCOMPARE(s.line2, QStringLiteral("Não Perca!"));
        QCOMPARE(s.timeex, 4);
        QCOMPARE(s.img0, QString());
        // The last-save default is temp.bmp in the given folder, in native separators.
        QCOMPARE(s.lastsave, QDir::toNativeSeparators(dir.filePath(QStringLiteral("temp.bmp"))));
    }

    // Other lines and comments stay byte for byte; a display time that is
    // not a number keeps the file's and the keys after it are still written.
    void settingsSave() {
        QTemporaryDir dir;
        const QString path = Tc501Settings::path(dir.path());
        writeFile(path, "; operator notes \xe9\r\n[GENERAL]\r\ncurrency=US$\r\nother=1\r\n"
                        "[MESSAGE]\r\ntimeex=9\r\n\r\n[EXTRA]\r\nkeep=me\r\n");
        Tc501Settings s = Tc501Settings::load(dir.path());
        QCOMPARE(s.currency, QStringLiteral("US$"));
        QCOMPARE(s.timeex, 9);
        s.line1 = QStringLiteral("Promoção €");
        s.img0 = QStringLiteral("/fotos/a.bmp");
        s.lastsave = QStringLiteral("/fotos/b.bmp");
        // With std::nullopt the display time stays as it is in the file (9 here). Passing 12 below
        // writes 12 instead.
        Tc501Settings::save(dir.path(), s, std::nullopt);
        const QByteArray bytes = readFile(path);
        QVERIFY(
            bytes.startsWith("; operator notes \xe9\r\n[GENERAL]\r\ncurrency=US$\r\nother=1\r\n"));
        QVERIFY(bytes.contains("timeex=9\r\n"));
        // line1 is written as windows-1252, one byte per character.
        QVERIFY(bytes.contains("line1=Promo\xe7\xe3o \x80\r\n"));
        QVERIFY(bytes.contains("[EXTRA]\r\nkeep=me\r\n"));
        const Tc501Settings back = Tc501Settings::load(dir.path());
        QCOMPARE(back.line1, s.line1);
        QCOMPARE(back.img0, s.img0);
        QCOMPARE(back.lastsave, s.lastsave);
        Tc501Settings::save(dir.path(), s, 12);
        QCOMPARE(Tc501Settings::load(dir.path()).timeex, 12);
    }

    void languageTexts() {
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("lg_x.ini")),
                  "[alert]\r\nChooseTerminal=Escolha um terminal.\r\n[TABS]\r\ntabrecv=\r\n");
        const LanguageTexts x = LanguageTexts::load(dir.path(), QStringLiteral("lg_x.ini"));
        // The section and key are written in another letter case in the file, yet they are still
        // found.
        QCOMPARE(x.stlang().chooseterminal, QStringLiteral("Escolha um terminal."));
        QCOMPARE(x.stlang().serverstartok, QStringLiteral("Server started successfully."));
        // A key that is present but empty stays empty and does not fall back to English.
        QCOMPARE(x.text(u"TABS", u"tabrecv"), QString()); // present but empty
        QCOMPARE(x.text(u"TABS", u"tabprod"), QStringLiteral("Products"));
        // A file older than our own sections shows their texts in English,
        // the same that the status line's words have built in.
        QCOMPARE(x.text(u"NOTFOUND", u"tabnotfound"), QStringLiteral("Not found"));
        // Nothing in the file sets the scan texts, so they equal the built-in defaults.
        QVERIFY(x.scanTexts() == terminal::ScanTexts());
        writeFile(dir.filePath(QStringLiteral("sub/lg_y.ini")), "[TABS]\r\ntabprod=Y\r\n");
        // A missing file, a name inside a subfolder and a name leading out of the folder all give
        // the built-in English texts.
        for (const QString &name : {QStringLiteral("missing.ini"), QStringLiteral("sub/lg_y.ini"),
                                    QStringLiteral("../lg_x.ini")})
            QCOMPARE(LanguageTexts::load(dir.path(), name).text(u"TABS", u"tabprod"),
                     QStringLiteral("Products"));
    }

    // The shipped files carry every key, and only keys the loader reads.
    void shippedLanguageFiles_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("English") << "lg_eng.ini";
        QTest::newRow("Portuguese") << "lg_port.ini";
    }

    void shippedLanguageFiles() {
        QFETCH(QString, file);
        const QString dataDir = qEnvironmentVariable("PS_SOURCE_DIR") + QStringLiteral("/data");
        const QByteArray bytes = readFile(dataDir + QLatin1Char('/') + file);
        QVERIFY(bytes != "<missing>");
        QSet<QString> fileKeys;
        QString section;
        for (const QByteArray &raw : bytes.split('\n')) {
            const QByteArray line = raw.trimmed();
            if (line.startsWith('['))
                section = QString::fromLatin1(line.mid(1, line.indexOf(']') - 1)).toLower();
            else if (line.contains('='))
                fileKeys
                    << section + QLatin1Char('/') +
                           QString::fromLatin1(line.left(line.indexOf('=')).trimmed()).toLower();
        }
        QSet<QString> known;
        for (const LanguageKey &k : languageKeys())
            known << QString::fromLatin1(k.section).toLower() + QLatin1Char('/') +
                         QString::fromLatin1(k.key).toLower();
        // Comparing the sets both ways fails on a key the file lacks and on a key the loader never
        // reads.
        QCOMPARE(fileKeys, known);
        const LanguageTexts texts = LanguageTexts::load(dataDir, file);
        for (const LanguageKey &k : languageKeys())
            QVERIFY2(!texts.text(QLatin1StringView(k.section), QLatin1StringView(k.key)).isEmpty(),
                     k.key);
        if (file == QLatin1String("lg_eng.ini"))
            for (const LanguageKey &k : languageKeys())
                QCOMPARE(texts.text(QLatin1StringView(k.section), QLatin1StringView(k.key)),
                         QString::fromLatin1(k.english));
        // A text made with numbers or names has the English text's places for them.
        static const QRegularExpression place(QStringLiteral("%[1-9]"));
        // Sorting and removing duplicates compares which places are used, not their order or
        // count. "%2 of %1" and "%1, %2, %2" both give %1 and %2.
        const auto places = [](const QString &text) {
            QStringList found;
            for (const QRegularExpressionMatch &m : place.globalMatch(text))
                found << m.captured();
            found.sort();
            found.removeDuplicates();
            return found;
        };
        for (const LanguageKey &k : languageKeys())
            QVERIFY2(places(texts.text(QLatin1StringView(k.section), QLatin1StringView(k.key))) ==
                         places(QString::fromLatin1(k.english)),
                     k.key);
    }
};

QTEST_GUILESS_MAIN(TestAdminCore)
#include "tst_admincore.moc"
