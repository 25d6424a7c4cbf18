#pragma once
// The three alert texts of the interface language, with the English texts
// built in so that a missing language file still gives readable alerts.

#include <QString>

namespace admin {

struct TStLang {
    QString chooseterminal = QStringLiteral("Choose a Terminal.");
    QString serverstartfail = QStringLiteral("Fail starting server.");
    QString serverstartok = QStringLiteral("Server started successfully.");
};

} // namespace admin
