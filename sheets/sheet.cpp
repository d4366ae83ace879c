#include "sheets/sheet.h"

namespace suntab {

Sheet::Sheet(const QString &databaseFolder, QWidget *parent)
    : QWidget(parent), m_databaseFolder(databaseFolder)
{
}

Sheet::~Sheet() = default;

} // namespace suntab
