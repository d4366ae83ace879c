#include "app/singleinstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>

#include <memory>

namespace suntab {

namespace {

QString lockPathFor(const QString &programFile)
{
    const QString dir = QDir::tempPath();
    const QByteArray key =
        QCryptographicHash::hash(programFile.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return dir + QStringLiteral("/suntab-") + QString::fromLatin1(key) + QStringLiteral(".lock");
}

} // namespace

bool anotherInstanceRunning(const QString &programFile)
{
    // Held for the life of the process; the lock file names our process id,
    // so a lock left by a process that died is taken over.
    static std::unique_ptr<QLockFile> held;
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
    return false;
}

} // namespace suntab
