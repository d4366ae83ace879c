#pragma once

#include <QString>

namespace suntab {

// The folder in which every sheet finds SUNTAB.mdb: the program's folder,
// always ending with the path separator.
QString databaseFolderFor(const QString &programFolder);

} // namespace suntab
