#pragma once
// The interface language applied to the main window: the table of which
// control each text of the language file sets, and the walk that sets them.
// A control that arrives with a new page gets its caption by one more row.

#include "admin/LanguageTexts.h"

#include <span>

class QObject;

namespace admin {

enum class LanguageTarget {
    Caption,    // a button's, label's, group's, menu's or menu item's text
    TabCaption, // the caption of a tab page
    GridTitle,  // row 0 of a grid, in column `index`
    Hint,       // a control's tooltip
    RadioItem,  // the text of a radio group's item `index`
};

struct LanguageBinding {
    const char *section;
    const char *key;
    LanguageTarget target;
    const char *control; // the control's objectName
    int index = 0;
};

std::span<const LanguageBinding> languageBindings();

// Sets every bound control found under `window` by its objectName; raises
// nothing, and passes over a control that is not there.
void applyLanguage(QObject *window, const LanguageTexts &texts);

} // namespace admin
