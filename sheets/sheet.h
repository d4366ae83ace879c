#pragma once

#include <QString>
#include <QWidget>

namespace suntab {

// A standard sheet: a child window of the main window showing one standard.
// The constructor builds the controls in their design state; load() runs the
// sheet's load handler, which reads the reference database and shows the
// first record. load() throws DataError when the database cannot give what
// the sheet needs.
class Sheet : public QWidget
{
    Q_OBJECT
public:
    Sheet(const QString &databaseFolder, QWidget *parent = nullptr);
    ~Sheet() override;

    virtual void load() = 0;

    const QString &databaseFolder() const { return m_databaseFolder; }

private:
    QString m_databaseFolder;
};

} // namespace suntab
