#pragma once

#include <QString>
#include <stdexcept>

namespace tavro {

// Every failure of the platform layers is one of these: the message is what the
// engine (or the layer) said, untouched, so the error window can word it for the user.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// A database statement failed; message is the engine's text.
class DatabaseError : public Error
{
public:
    using Error::Error;
};

// The silent abort: ends an operation after the handler has shown its own message.
// The exception guard drops it without any window.
class Abort : public std::exception
{
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

} // namespace tavro
