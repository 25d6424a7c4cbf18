/*
 * Holds a hash from a lower-cased "section/key" to its text, filled first from the built-in table
 * of English texts. load() lays a language file's values over the English ones, reading only the
 * table's keys. The bundle methods gather chosen texts into the structs other parts of the program
 * take, so those parts never look texts up by key themselves. Placeholders such as %1 and %2 are
 * kept as they are and filled with QString::arg by whoever uses the text.
 */
#include "LanguageTexts.h"

#include "admin/ImageFolder.h"
#include "util/Error.h"
#include "util/IniFile.h"

#include <QDir>
#include <array>

namespace admin {

namespace {

// The same key name may stand in several sections, such as btnclear under RECEIVED and under
// NOTFOUND; the section keeps them apart. Keys are used exactly as spelled here, including
// serverstarfail. The English texts are read as Latin-1. Texts with %1, %2 or %3 keep their
// placeholders for the caller's arg(): imagerow becomes "Row 3, Loop" with the row number and the
// column title.
constexpr std::array Keys{
    LanguageKey{"TABS", "tabrecv", "Received"},
    LanguageKey{"TABS", "tabprod", "Products"},
    LanguageKey{"TABS", "tabmsg", "Messages"},
    LanguageKey{"TABS", "tabcard", "Card"},
    LanguageKey{"TABS", "tabconfig", "Configuration"},
    LanguageKey{"ALERT", "chooseterminal", "Choose a Terminal."},
    LanguageKey{"ALERT", "serverstarfail", "Fail starting server."},
    LanguageKey{"ALERT", "serverstartok", "Server started successfully."},
    LanguageKey{"MENU", "language", "Language"},
    LanguageKey{"MENU", "language1", "Portuguese"},
    LanguageKey{"MENU", "language2", "English"},
    LanguageKey{"DEFAULT", "pdrrecv", "Receive"},
    LanguageKey{"DEFAULT", "pdrsend", "Send"},
    LanguageKey{"DEFAULT", "pdradd", "Add"},
    LanguageKey{"DEFAULT", "pdrdel", "Delete"},
    LanguageKey{"DEFAULT", "pdrreload", "Reload"},
    LanguageKey{"DEFAULT", "pdrsave", "Save"},
    LanguageKey{"RECEIVED", "btnclear", "Clear"},
    LanguageKey{"CONFIG", "grpethernet", "Ethernet"},
    LanguageKey{"CONFIG", "labservip", "Server IP"},
    LanguageKey{"CONFIG", "labcliip", "Terminal IP"},
    LanguageKey{"CONFIG", "labnetmask", "Netmask"},
    LanguageKey{"CONFIG", "labtext1", "Text 1"},
    LanguageKey{"CONFIG", "labtext2", "Text 2"},
    LanguageKey{"CONFIG", "labtext3", "Text 3"},
    LanguageKey{"CONFIG", "labtext4", "Text 4"},
    LanguageKey{"CONFIG", "labtimeexi", "Time Exib"},
    LanguageKey{"CONFIG", "grpcfg", "Configuration"},
    LanguageKey{"CONFIG", "labgateway", "Gateway"},
    LanguageKey{"CONFIG", "labnameserver", "Nameserver"},
    LanguageKey{"CONFIG", "labtcname", "TCName"},
    LanguageKey{"CONFIG", "labsrv", "Server"},
    LanguageKey{"CONFIG", "labusr", "User"},
    LanguageKey{"CONFIG", "labpass", "Password"},
    LanguageKey{"CONFIG", "grpextra", "Extras"},
    LanguageKey{"CONFIG", "cbdynamicip", "Dynamic IP"},
    LanguageKey{"CONFIG", "cbfindserver", "Auto Server"},
    LanguageKey{"PRODUCTS", "tabbarcode", "BarCode"},
    LanguageKey{"PRODUCTS", "tabproduct", "Product"},
    LanguageKey{"PRODUCTS", "tabprice", "Price"},
    LanguageKey{"PRODUCTS", "labcurrency", "Currency"},
    LanguageKey{"CARD", "tabcardcode", "CardCode"},
    LanguageKey{"CARD", "tabclient", "Client"},
    LanguageKey{"CARD", "tabbonus", "Bonus"},
    LanguageKey{"CONFIG", "grpimsg", "Instant Text"},
    LanguageKey{"MESSAGES", "labline1", "Line 1"},
    LanguageKey{"MESSAGES", "labline2", "Line 2"},
    LanguageKey{"MESSAGES", "labtimeex", "Time Exib"},
    LanguageKey{"MESSAGES", "btnallwayslive", "Allways Live"},
    LanguageKey{"MESSAGES", "btnchecklive", "Check Live"},
    LanguageKey{"MESSAGES", "btnrstsoft", "Restart Soft"},
    LanguageKey{"MESSAGES", "btnupdsoft", "Update Soft"},
    LanguageKey{"MESSAGES", "grpiimg", "Instant Image"},
    LanguageKey{"MESSAGES", "btniimgfont", "Font"},
    LanguageKey{"MESSAGES", "btniimgsave", "Save"},
    LanguageKey{"MESSAGES", "btniimgclear", "Clear"},
    LanguageKey{"MESSAGES", "grpmac", "MAC Address"},
    LanguageKey{"MESSAGES", "labmac", "MAC Address"},
    LanguageKey{"MESSAGES", "labiface", "Interface"},
    LanguageKey{"MESSAGES", "grpiface", "Interface"},
    LanguageKey{"MESSAGES", "grpifacea", "Wired"},
    LanguageKey{"MESSAGES", "grpifaceb", "Wireless"},
    LanguageKey{"MESSAGES", "grpifacec", "Current"},
    LanguageKey{"IMAGES", "tabimgfilename", "Filename"},
    LanguageKey{"IMAGES", "tabimgloop", "Loop"},
    LanguageKey{"IMAGES", "tabimgpause", "Pause"},
    LanguageKey{"HINT", "dlbclickimage", "Double Click to Load an Image"},
    LanguageKey{"WIFI", "grpwifi", "WiFi"},
    LanguageKey{"WIFI", "grpenbwifi", "Enable WiFi"},
    LanguageKey{"WIFI", "grpenbwifia", "Disable"},
    LanguageKey{"WIFI", "grpenbwifib", "Enable"},
    LanguageKey{"WIFI", "grpmodewifi", "Mode"},
    LanguageKey{"WIFI", "grpmodewifia", "Managed"},
    LanguageKey{"WIFI", "grpmodewifib", "Ad-Hoc"},
    LanguageKey{"WIFI", "labssidwifi", "SSID"},
    LanguageKey{"WIFI", "labchanwifi", "Channel"},
    LanguageKey{"WIFI", "grpwepwifi", "WEP"},
    LanguageKey{"WIFI", "grpwepwifia", "Disable"},
    LanguageKey{"WIFI", "grpwepwifib", "Enable"},
    LanguageKey{"WIFI", "labwepwifi", "WEP"},
    // Texts of our own pages, boxes and hover texts.
    LanguageKey{"NOTFOUND", "tabnotfound", "Not found"},
    LanguageKey{"NOTFOUND", "btnexportcsv", "Export CSV"},
    LanguageKey{"NOTFOUND", "btnclear", "Clear"},
    LanguageKey{"NOTFOUND", "colcode", "Code"},
    LanguageKey{"NOTFOUND", "colscans", "Scans"},
    LanguageKey{"NOTFOUND", "colfirst", "First"},
    LanguageKey{"NOTFOUND", "collast", "Last"},
    LanguageKey{"NOTFOUND", "colterminal", "Terminal"},
    LanguageKey{"NOTFOUND", "labdropped",
                "%1 less frequent codes were dropped to keep the list within %2 codes."},
    LanguageKey{"NOTFOUND", "clearquestion",
                "Clear the list of codes not found? It cannot be recovered."},
    LanguageKey{"STATUS", "labfigures",
                "Scans in the last minute: %1  |  found: %2  |  price table: %3"},
    LanguageKey{"STATUS", "tablerows", "%1 rows, loaded %2 ago"},
    LanguageKey{"STATUS", "tablenotloaded", "not loaded"},
    LanguageKey{"STATUS", "ageseconds", "%1 s"},
    LanguageKey{"STATUS", "ageminutes", "%1 min"},
    LanguageKey{"STATUS", "agehours", "%1 h %2 min"},
    LanguageKey{"HINTS", "scanstoday", "Scans today: %1"},
    LanguageKey{"HINTS", "imagerows",
                "Rows after %1 are kept but never sent: a terminal holds %1 pictures."},
    LanguageKey{"GROUPS", "labterminal", "Terminal %1"},
    LanguageKey{"BOXES", "notbyte",
                "%1: \"%2\" is not a whole number from 0 to 255. Nothing was sent."},
    LanguageKey{"BOXES", "notinteger", "%1: '%2' is not a valid integer value."},
    LanguageKey{"BOXES", "outofrange", "%1: %2 is out of range; give a whole number from 0 to %3."},
    LanguageKey{"BOXES", "imagerow", "Row %1, %2"},
    LanguageKey{"BOXES", "ethernetread", "The Ethernet values were read from terminal %1."},
    LanguageKey{"BOXES", "ethernetsend", "Send them to terminal %1?"},
    LanguageKey{"BOXES", "btnsend", "Send"},
    LanguageKey{"BOXES", "btncancel", "Cancel"},
    LanguageKey{"BOXES", "fileexists", "The file %1 already exists."},
    LanguageKey{"BOXES", "filereplace", "Do you want to replace it?"},
    LanguageKey{"BOXES", "nolibrary", "The terminal library is not loaded."},
    LanguageKey{"BOXES", "btnyes", "Yes"},
    LanguageKey{"BOXES", "btnno", "No"},
};

// Both parts are lower-cased, so lookups ignore case: ("ALERT", "ChooseTerminal") and ("alert",
// "chooseterminal") both give "alert/chooseterminal".
QString hashKey(QAnyStringView section, QAnyStringView key) {
    return section.toString().toLower() + QLatin1Char('/') + key.toString().toLower();
}

} // namespace

// The span views the static table, so it stays valid for the program's whole run.
std::span<const LanguageKey> languageKeys() {
    return Keys;
}

LanguageTexts::LanguageTexts() {
    // Every key starts out with its English text, so a file that lacks a key leaves that key in
    // English.
    for (const LanguageKey &k : Keys)
        texts_.insert(hashKey(QLatin1StringView(k.section), QLatin1StringView(k.key)),
                      QString::fromLatin1(k.english));
}

LanguageTexts LanguageTexts::load(const QString &programDir, const QString &fileName) {
    LanguageTexts texts;
    // A name with a folder part is refused before any file is opened, giving the English texts.
    if (!isPlainFileName(fileName))
        return texts;
    try {
        // util::IniFile raises util::Error for a file it cannot read; the catch below turns that
        // into the English texts.
        const util::IniFile ini(QDir(programDir).filePath(fileName));
        for (const LanguageKey &k : Keys) {
            const QString section = QString::fromLatin1(k.section);
            const QString key = QString::fromLatin1(k.key);
            // Only a key the file holds replaces its English text. A file's key that is not in the
            // table is never read, so text() stays empty for it.
            if (const auto value = ini.value(section, key))
                texts.texts_.insert(hashKey(section, key), *value);
        }
    } catch (const util::Error &) {
        // An unreadable file is a missing file: the English texts stay.
    }
    // When the file is read only in part, the keys read before the failure keep the file's texts
    // and the rest stay English.
    return texts;
}

QString LanguageTexts::text(QAnyStringView section, QAnyStringView key) const {
    // QHash::value gives an empty QString for a section and key that were never inserted.
    return texts_.value(hashKey(section, key));
}

TStLang LanguageTexts::stlang() const {
    TStLang s;
    s.chooseterminal = text(u"ALERT", u"chooseterminal");
    // The field is named serverstartfail, but the key looked up is serverstarfail, as the table
    // spells it.
    s.serverstartfail = text(u"ALERT", u"serverstarfail");
    s.serverstartok = text(u"ALERT", u"serverstartok");
    return s;
}

terminal::ScanTexts LanguageTexts::scanTexts() const {
    terminal::ScanTexts s;
    // The STATUS and HINTS texts keep their placeholders; the scan side fills them with its
    // figures.
    s.line = text(u"STATUS", u"labfigures");
    s.tableRows = text(u"STATUS", u"tablerows");
    s.tableNotLoaded = text(u"STATUS", u"tablenotloaded");
    s.seconds = text(u"STATUS", u"ageseconds");
    s.minutes = text(u"STATUS", u"ageminutes");
    s.hours = text(u"STATUS", u"agehours");
    s.scansToday = text(u"HINTS", u"scanstoday");
    return s;
}

RefusalTexts LanguageTexts::refusals() const {
    // Aggregate initialization is by position, so these four texts must follow the order of
    // RefusalTexts's members: not a byte, not an integer, out of range, image row.
    return {text(u"BOXES", u"notbyte"), text(u"BOXES", u"notinteger"),
            text(u"BOXES", u"outofrange"), text(u"BOXES", u"imagerow")};
}

} // namespace admin
