#pragma once

#include <QString>

#include <stdexcept>

namespace suntab {

// The one error of the data layer: the reference database could not be read
// as a sheet needs it. The message is for the user, in Japanese, and names
// the file and, where known, the table, record and field.
class DataError : public std::runtime_error
{
public:
    explicit DataError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

} // namespace suntab
