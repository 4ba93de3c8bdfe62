#pragma once

#include <QString>

#include <exception>
#include <utility>

namespace tavro {

// The text an error carries: the message of a tavro::Error, what() of any other standard
// exception, a fixed text for anything else. Empty for no error.
QString errorText(const std::exception_ptr &error);

// True for the silent abort, which ends an operation without any message.
bool isAbort(const std::exception_ptr &error);

// How a call made at a C boundary ended.
struct BoundaryResult
{
    enum class Status { Ok, Aborted, Failed };

    Status status = Status::Ok;
    QString message; // the error's text when the call did not end Ok

    bool ok() const { return status == Status::Ok; }
};

// The result for an error caught at a C boundary.
BoundaryResult boundaryFailure(const std::exception_ptr &error) noexcept;

// Runs fn where no exception may pass: in a C export, or in a callback that C code calls.
// What fn throws comes back as the result; the caller turns it into its error code.
template<typename Fn>
BoundaryResult callAtBoundary(Fn &&fn) noexcept
{
    try {
        std::forward<Fn>(fn)();
        return {};
    } catch (...) {
        return boundaryFailure(std::current_exception());
    }
}

} // namespace tavro
