#pragma once
// The interface language applied to the main window: the table of which
// control each text of the language file sets, and the walk that sets them.
// A control that arrives with a new page gets its caption by one more row;
// a page that composes texts of its own takes the whole language.

#include "admin/LanguageTexts.h"

#include <span>

class QObject;

namespace admin {

enum class LanguageTarget {
    Caption,     // a button's, label's, group's, menu's or menu item's text
    TabCaption,  // the caption of a tab page
    GridTitle,   // row 0 of a grid, in column `index`
    Hint,        // a control's tooltip
    RadioItem,   // the text of a radio group's item `index`
    ColumnTitle, // a table view's column `index` title, set in its model
};

struct LanguageBinding {
    const char *section;
    const char *key;
    LanguageTarget target;
    const char *control; // the control's objectName
    int index = 0;
};

std::span<const LanguageBinding> languageBindings();

// A part of the window whose texts are not one caption of one control: texts
// made with numbers or names (shown at once in the new language), and the
// texts of its boxes and hover texts.
class LanguageUser {
public:
    virtual ~LanguageUser() = default;
    virtual void setLanguage(const LanguageTexts &texts) = 0;
};

// Sets every bound control found under `window` by its objectName, then
// hands the texts to every LanguageUser under it; raises nothing, and passes
// over a control that is not there.
void applyLanguage(QObject *window, const LanguageTexts &texts);

} // namespace admin
