#pragma once
// The interface language: every text of the language files (lg_eng.ini,
// lg_port.ini) by section and key, with the English texts built in, so a
// missing file or key reads as English.

#include "admin/RefusalTexts.h"
#include "admin/TStLang.h"
#include "terminal/ScanFigures.h"

#include <QAnyStringView>
#include <QHash>
#include <QString>
#include <span>

namespace admin {

struct LanguageKey {
    const char *section;
    const char *key;
    const char *english;
};

// Every key of a language file, in the order LoadLanguage reads them.
std::span<const LanguageKey> languageKeys();

class LanguageTexts {
public:
    // The built-in English texts.
    LanguageTexts();

    // LoadLanguage's reading of `fileName` in the program's folder. A missing
    // or unreadable file, a missing key, or a name with a folder part give
    // the English text; nothing is reported.
    static LanguageTexts load(const QString &programDir, const QString &fileName);

    // The text of a key of languageKeys(); empty for any other.
    QString text(QAnyStringView section, QAnyStringView key) const;

    // The three alert texts.
    TStLang stlang() const;
    // The status line's and a terminal's hover text's words.
    terminal::ScanTexts scanTexts() const;
    // The refusals of typed numbers.
    RefusalTexts refusals() const;

private:
    QHash<QString, QString> texts_;
};

} // namespace admin
