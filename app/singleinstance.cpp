#include "app/singleinstance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <memory>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace suntab {

namespace {

QString userId()
{
#ifdef Q_OS_UNIX
    return QString::number(::getuid());
#else
    return qEnvironmentVariable("USERNAME");
#endif
}

// The user's own runtime folder; empty when the session has none that Qt
// finds safe (its fallback in the temp folder, made for the user alone,
// counts as one).
QString runtimeFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

std::unique_ptr<QLockFile> &heldLock()
{
    static std::unique_ptr<QLockFile> held;
    return held;
}

// The lock file of the program file for the user running this process.
QString lockPathFor(const QString &programFile)
{
    const QString key = QString::fromLatin1(
        QCryptographicHash::hash(programFile.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
    const QString runtime = runtimeFolder();
    if (!runtime.isEmpty())
        return runtime + QStringLiteral("/suntab-") + key + QStringLiteral(".lock");
    // The shared temp folder: the user's id keeps one user's lock, live or
    // left by a process that died, from ever stopping another user.
    return QDir::tempPath() + QStringLiteral("/suntab-") + userId() + QLatin1Char('-') + key
        + QStringLiteral(".lock");
}

} // namespace

bool anotherInstanceRunning(const QString &programFile)
{
    // Held until the application object goes; the lock file names our
    // process id, so a lock left by a process that died is taken over.
    std::unique_ptr<QLockFile> &held = heldLock();
    if (held)
        return false;
    auto lock = std::make_unique<QLockFile>(lockPathFor(programFile));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        // Only a live holder counts; anything else (an unwritable folder)
        // must not keep the program from starting.
        return lock->error() == QLockFile::LockFailedError;
    }
    held = std::move(lock);
    qAddPostRoutine([] { heldLock().reset(); });
    return false;
}

} // namespace suntab
