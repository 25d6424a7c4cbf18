#pragma once
// One value of the management system's INI files: read with a default, and
// written back with the operator told (never an exception) when it fails.

#include <QString>

namespace pricedata {

// The key's value; `fallback` when the file, the section or the key is absent
// or the file cannot be read. A key present with an empty value gives "".
QString LeIni(const QString &path, const QString &section, const QString &key,
              const QString &fallback);

// Creates the file's folder when missing and writes the value, keeping the
// rest of the file. A failure is shown in the "Houve um erro" box; returns
// whether the value was stored.
bool GravaIni(const QString &path, const QString &section, const QString &key,
              const QString &value);

} // namespace pricedata
