/*
 * Turns an exception caught at a C boundary into a status and a text by rethrowing the stored
 * exception_ptr and catching it by type. boundaryFailure combines isAbort and errorText, so an
 * Abort gives Aborted, anything else gives Failed, and each comes with its text.
 */
#include "platform/core/BoundaryGuard.h"

#include "platform/core/Errors.h"

namespace tavro {

QString errorText(const std::exception_ptr &error)
{
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const Error &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Erro desconhecido");
    }
}

bool isAbort(const std::exception_ptr &error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const Abort &) {
        return true;
    } catch (...) {
        return false;
    }
}

BoundaryResult boundaryFailure(const std::exception_ptr &error) noexcept
{
    BoundaryResult result;
    // A null pointer also counts as Failed here, with an empty message.
    result.status = isAbort(error) ? BoundaryResult::Status::Aborted
                                   : BoundaryResult::Status::Failed;
    try {
        result.message = errorText(error);
    } catch (...) {
        // Out of memory for the text: the status still tells the caller it failed.
    }
    return result;
}

} // namespace tavro
