#pragma once

// Runs a test under a given C locale. The program formats and reads every
// number itself, so a German decimal comma or a Japanese locale must change
// nothing; these locales are often not generated on a build machine, so the
// helper builds them into a private folder (LOCPATH) when they are missing.

#include <QByteArray>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <clocale>
#include <cstdlib>

namespace testlocale {

// "de_DE.UTF-8" -> true once setlocale(LC_ALL, name) has succeeded.
inline bool use(const QByteArray &name, const QString &privateFolder)
{
    if (std::setlocale(LC_ALL, name.constData()))
        return true;
    const QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
    if (localedef.isEmpty())
        return false;
    // One folder per locale: glibc remembers a failed look-up per folder.
    const QString folder = privateFolder + u'/' + QString::fromLatin1(name);
    const QString language = QString::fromLatin1(name.left(name.indexOf('.')));
    QDir().mkpath(folder);
    QProcess::execute(localedef, {QStringLiteral("-i"), language, QStringLiteral("-f"),
                                  QStringLiteral("UTF-8"),
                                  folder + u'/' + QString::fromLatin1(name)});
    qputenv("LOCPATH", folder.toLocal8Bit());
    return std::setlocale(LC_ALL, name.constData()) != nullptr;
}

// Back to the locale the test runner started in.
inline void restore()
{
    std::setlocale(LC_ALL, "C.UTF-8");
}

} // namespace testlocale
