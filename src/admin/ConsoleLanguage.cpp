/*
 * Applies the language file's texts to the main window through a fixed table that ties each
 * section and key to a control's objectName and to the kind of text it sets. applyLanguage walks
 * the table in order. For each row it finds the control under the window, or the window itself,
 * reads the text and hands it to the setter for that target. Only after every bound text is set
 * does it give the whole LanguageTexts to each child that is a LanguageUser. The table is the only
 * state, and it is read-only.
 */
#include "ConsoleLanguage.h"

#include "admin/RadioGroup.h"
#include "admin/StringGrid.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <array>

namespace admin {

namespace {

using T = LanguageTarget;

// One row per text placed. A key may feed several controls: "pdrrecv" captions five buttons. A
// control may take several rows with different indexes, such as GridProdutos columns 0 to 2. The
// same key under two sections is two different texts, like "btnclear" in RECEIVED and in NOTFOUND.
// Rows whose target ignores the index leave it at 0.
constexpr std::array Bindings{
    LanguageBinding{"TABS", "tabrecv", T::TabCaption, "TabSheet4"},
    LanguageBinding{"TABS", "tabprod", T::TabCaption, "TabSheet1"},
    LanguageBinding{"TABS", "tabmsg", T::TabCaption, "TabSheet2"},
    LanguageBinding{"TABS", "tabcard", T::TabCaption, "TabSheet5"},
    LanguageBinding{"TABS", "tabconfig", T::TabCaption, "TabSheet6"},
    LanguageBinding{"MENU", "language", T::Caption, "Language1"},
    LanguageBinding{"MENU", "language1", T::Caption, "Portugues1"},
    LanguageBinding{"MENU", "language2", T::Caption, "English1"},
    LanguageBinding{"DEFAULT", "pdrrecv", T::Caption, "BtnGetCfg"},
    LanguageBinding{"DEFAULT", "pdrrecv", T::Caption, "BtnGetUpdConfig"},
    LanguageBinding{"DEFAULT", "pdrrecv", T::Caption, "BtnGetParam"},
    LanguageBinding{"DEFAULT", "pdrrecv", T::Caption, "BtnGetMAC"},
    LanguageBinding{"DEFAULT", "pdrrecv", T::Caption, "BtnGetWlanConfig"},
    LanguageBinding{"DEFAULT", "pdrsend", T::Caption, "BtnSendCfg"},
    LanguageBinding{"DEFAULT", "pdrsend", T::Caption, "BtnSendUpdConfig"},
    LanguageBinding{"DEFAULT", "pdrsend", T::Caption, "BtnSendParam"},
    LanguageBinding{"DEFAULT", "pdrsend", T::Caption, "BtnSendWlanConfig"},
    LanguageBinding{"DEFAULT", "pdradd", T::Caption, "BtnProdAdd"},
    LanguageBinding{"DEFAULT", "pdradd", T::Caption, "BtnCardAdd"},
    LanguageBinding{"DEFAULT", "pdradd", T::Caption, "BtnImgAdd"},
    LanguageBinding{"DEFAULT", "pdrdel", T::Caption, "BtnProdDel"},
    LanguageBinding{"DEFAULT", "pdrdel", T::Caption, "BtnCardDel"},
    LanguageBinding{"DEFAULT", "pdrdel", T::Caption, "BtnImgDel"},
    LanguageBinding{"DEFAULT", "pdrreload", T::Caption, "BtnProdRel"},
    LanguageBinding{"DEFAULT", "pdrreload", T::Caption, "BtnCardRel"},
    LanguageBinding{"DEFAULT", "pdrreload", T::Caption, "BtnImgRel"},
    LanguageBinding{"DEFAULT", "pdrsave", T::Caption, "BtnProdSave"},
    LanguageBinding{"DEFAULT", "pdrsave", T::Caption, "BtnCardSave"},
    LanguageBinding{"DEFAULT", "pdrsave", T::Caption, "BtnImgSave"},
    LanguageBinding{"CONFIG", "grpethernet", T::Caption, "GrpEthernet"},
    LanguageBinding{"CONFIG", "labservip", T::Caption, "LabServIP"},
    LanguageBinding{"CONFIG", "labcliip", T::Caption, "LabCliIP"},
    LanguageBinding{"CONFIG", "labnetmask", T::Caption, "LabNetMask"},
    LanguageBinding{"CONFIG", "labtext1", T::Caption, "LabText1"},
    LanguageBinding{"CONFIG", "labtext2", T::Caption, "LabText2"},
    LanguageBinding{"CONFIG", "labtext3", T::Caption, "LabText3"},
    LanguageBinding{"CONFIG", "labtext4", T::Caption, "LabText4"},
    LanguageBinding{"CONFIG", "labtimeexi", T::Caption, "LabTimeExi"},
    LanguageBinding{"CONFIG", "grpcfg", T::Caption, "GrpUpdate"},
    LanguageBinding{"CONFIG", "labgateway", T::Caption, "LabGateway"},
    LanguageBinding{"CONFIG", "labnameserver", T::Caption, "LabNameServer"},
    LanguageBinding{"CONFIG", "labtcname", T::Caption, "LabTCName"},
    LanguageBinding{"CONFIG", "labsrv", T::Caption, "LabSrv"},
    LanguageBinding{"CONFIG", "labusr", T::Caption, "LabUsr"},
    LanguageBinding{"CONFIG", "labpass", T::Caption, "LabPass"},
    LanguageBinding{"CONFIG", "grpextra", T::Caption, "GrpExtras"},
    LanguageBinding{"CONFIG", "cbdynamicip", T::Caption, "CBdynamicip"},
    LanguageBinding{"CONFIG", "cbfindserver", T::Caption, "CBfindserver"},
    LanguageBinding{"PRODUCTS", "tabbarcode", T::GridTitle, "GridProdutos", 0},
    LanguageBinding{"PRODUCTS", "tabproduct", T::GridTitle, "GridProdutos", 1},
    LanguageBinding{"PRODUCTS", "tabprice", T::GridTitle, "GridProdutos", 2},
    LanguageBinding{"PRODUCTS", "labcurrency", T::Caption, "LabCurrency"},
    LanguageBinding{"CARD", "tabcardcode", T::GridTitle, "StringGrid2", 0},
    LanguageBinding{"CARD", "tabclient", T::GridTitle, "StringGrid2", 1},
    LanguageBinding{"CARD", "tabbonus", T::GridTitle, "StringGrid2", 2},
    LanguageBinding{"CONFIG", "grpimsg", T::Caption, "GrpIMsg"},
    LanguageBinding{"MESSAGES", "labline1", T::Caption, "LabLine1"},
    LanguageBinding{"MESSAGES", "labline2", T::Caption, "LabLine2"},
    LanguageBinding{"MESSAGES", "labtimeex", T::Caption, "LabTimeEx"},
    LanguageBinding{"MESSAGES", "grpiimg", T::Caption, "GrpIImg"},
    LanguageBinding{"MESSAGES", "grpmac", T::Caption, "GrpMAC"},
    LanguageBinding{"MESSAGES", "labmac", T::Caption, "LabMAC"},
    LanguageBinding{"MESSAGES", "labiface", T::Caption, "LabIFace"},
    LanguageBinding{"MESSAGES", "grpiface", T::Caption, "GrpIFace"},
    LanguageBinding{"MESSAGES", "grpifacea", T::RadioItem, "GrpIFace", 0},
    LanguageBinding{"MESSAGES", "grpifaceb", T::RadioItem, "GrpIFace", 1},
    LanguageBinding{"MESSAGES", "grpifacec", T::RadioItem, "GrpIFace", 2},
    LanguageBinding{"MESSAGES", "btnallwayslive", T::Caption, "BtnAllwaysLive"},
    LanguageBinding{"MESSAGES", "btnchecklive", T::Caption, "BtnCheckLive"},
    LanguageBinding{"MESSAGES", "btnrstsoft", T::Caption, "BtnRestartSoft"},
    LanguageBinding{"MESSAGES", "btnupdsoft", T::Caption, "BtnUpdSoft"},
    LanguageBinding{"MESSAGES", "btniimgfont", T::Caption, "BtnIImgFont"},
    LanguageBinding{"MESSAGES", "btniimgsave", T::Caption, "BtnIImgSave"},
    LanguageBinding{"MESSAGES", "btniimgclear", T::Caption, "BtnIImgClear"},
    LanguageBinding{"RECEIVED", "btnclear", T::Caption, "BtnClearMemo"},
    LanguageBinding{"IMAGES", "tabimgfilename", T::GridTitle, "GridImages", 0},
    LanguageBinding{"IMAGES", "tabimgloop", T::GridTitle, "GridImages", 1},
    LanguageBinding{"IMAGES", "tabimgpause", T::GridTitle, "GridImages", 2},
    LanguageBinding{"HINT", "dlbclickimage", T::Hint, "EdtIImg"},
    LanguageBinding{"HINT", "dlbclickimage", T::Hint, "GridImages"},
    LanguageBinding{"HINT", "dlbclickimage", T::Hint, "Image1"},
    LanguageBinding{"WIFI", "grpwifi", T::Caption, "GrpWiFi"},
    LanguageBinding{"WIFI", "grpenbwifi", T::Caption, "GrpEnbWiFi"},
    LanguageBinding{"WIFI", "grpenbwifia", T::RadioItem, "GrpEnbWiFi", 0},
    LanguageBinding{"WIFI", "grpenbwifib", T::RadioItem, "GrpEnbWiFi", 1},
    LanguageBinding{"WIFI", "grpmodewifi", T::Caption, "GrpModeWiFi"},
    LanguageBinding{"WIFI", "grpmodewifia", T::RadioItem, "GrpModeWiFi", 0},
    LanguageBinding{"WIFI", "grpmodewifib", T::RadioItem, "GrpModeWiFi", 1},
    LanguageBinding{"WIFI", "labssidwifi", T::Caption, "LabSSIDWiFi"},
    LanguageBinding{"WIFI", "labchanwifi", T::Caption, "LabChanWiFi"},
    LanguageBinding{"WIFI", "grpwepwifi", T::Caption, "GrpWEPWiFi"},
    LanguageBinding{"WIFI", "grpwepwifia", T::RadioItem, "GrpWEPWiFi", 0},
    LanguageBinding{"WIFI", "grpwepwifib", T::RadioItem, "GrpWEPWiFi", 1},
    LanguageBinding{"WIFI", "labwepwifi", T::Caption, "LabWEPWiFi"},
    LanguageBinding{"NOTFOUND", "tabnotfound", T::TabCaption, "TabSheet8"},
    LanguageBinding{"NOTFOUND", "btnexportcsv", T::Caption, "BtnExportCsv"},
    LanguageBinding{"NOTFOUND", "btnclear", T::Caption, "BtnClearNotFound"},
    LanguageBinding{"NOTFOUND", "colcode", T::ColumnTitle, "GridNotFound", 0},
    LanguageBinding{"NOTFOUND", "colscans", T::ColumnTitle, "GridNotFound", 1},
    LanguageBinding{"NOTFOUND", "colfirst", T::ColumnTitle, "GridNotFound", 2},
    LanguageBinding{"NOTFOUND", "collast", T::ColumnTitle, "GridNotFound", 3},
    LanguageBinding{"NOTFOUND", "colterminal", T::ColumnTitle, "GridNotFound", 4},
};

// Tries the widget kinds in order and uses the first that matches. QAbstractButton covers push
// buttons, check boxes and radio buttons alike. Groups and menus take a title rather than a text.
// A control of any other kind keeps its text.
void setCaption(QObject *control, const QString &text) {
    if (auto *b = qobject_cast<QAbstractButton *>(control))
        b->setText(text);
    else if (auto *l = qobject_cast<QLabel *>(control))
        l->setText(text);
    else if (auto *g = qobject_cast<QGroupBox *>(control))
        g->setTitle(text);
    else if (auto *m = qobject_cast<QMenu *>(control))
        m->setTitle(text);
    else if (auto *a = qobject_cast<QAction *>(control))
        a->setText(text);
}

// The caption lives in the QTabWidget, not in the page. A page's direct parent inside a QTabWidget
// is its internal stack, so the loop climbs ancestors until the first QTabWidget. It returns there
// even when indexOf finds nothing. A null page or one that is not a widget never enters the loop.
void setTabCaption(QObject *page, const QString &text) {
    auto *widget = qobject_cast<QWidget *>(page);
    for (QObject *up = page ? page->parent() : nullptr; widget && up; up = up->parent()) {
        if (auto *tabs = qobject_cast<QTabWidget *>(up)) {
            if (const int index = tabs->indexOf(widget); index >= 0)
                tabs->setTabText(index, text);
            return;
        }
    }
}

} // namespace

// A view over the static table, valid for the whole run of the program.
std::span<const LanguageBinding> languageBindings() {
    return Bindings;
}

void applyLanguage(QObject *window, const LanguageTexts &texts) {
    for (const LanguageBinding &b : Bindings) {
        // findChild searches every descendant, not just direct children. With two objects of one
        // name it takes whichever it finds first.
        QObject *control = window->findChild<QObject *>(QLatin1String(b.control));
        // findChild never returns the window itself, so a row naming the window's own objectName
        // is matched here.
        if (!control && window->objectName() == QLatin1String(b.control))
            control = window;
        if (!control)
            continue;
        // The text is looked up only for controls that exist, so rows for absent pages cost
        // nothing.
        const QString text = texts.text(QLatin1StringView(b.section), QLatin1StringView(b.key));
        switch (b.target) {
        case T::Caption:
            setCaption(control, text);
            break;
        case T::TabCaption:
            setTabCaption(control, text);
            break;
        // Writes the title into row 0 of the grid's cells, column b.index; e.g. "tabprice" fills
        // GridProdutos cell (0, 2). A control that is not a StringGrid is passed over.
        case T::GridTitle:
            if (auto *grid = qobject_cast<StringGrid *>(control))
                grid->setCellText(0, b.index, text);
            break;
        case T::Hint:
            if (auto *widget = qobject_cast<QWidget *>(control))
                widget->setToolTip(text);
            break;
        case T::RadioItem:
            if (auto *group = qobject_cast<RadioGroup *>(control))
                group->setItemText(b.index, text);
            break;
        // Unlike GridTitle, the title goes into the model's horizontal header, where the view's
        // header shows it. No cell row is used.
        case T::ColumnTitle:
            if (auto *view = qobject_cast<QAbstractItemView *>(control))
                view->model()->setHeaderData(b.index, Qt::Horizontal, text);
            break;
        }
    }
    // Runs after the bindings, so a LanguageUser can rely on its bound captions already being in
    // the new language. dynamic_cast is needed because LanguageUser is not a QObject, which rules
    // out qobject_cast. findChildren excludes the window itself.
    for (QObject *part : window->findChildren<QObject *>())
        if (auto *user = dynamic_cast<LanguageUser *>(part))
            user->setLanguage(texts);
}

} // namespace admin
