#include "app/databasefolder.h"

namespace suntab {

QString databaseFolderFor(const QString &programFolder)
{
    // The test is on the last character, so a name ending in a double-byte
    // character is never taken for one ending in the separator.
    QString folder = programFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace suntab
