/*
 * Turns a host's opaque handle back into a Session, accepting it only when its tag matches.
 */
#include "platform/db/Session.h"

namespace tavro::db {

Session *Session::fromHandle(void *handle)
{
    auto *session = static_cast<Session *>(handle);
    return session && session->tag == kTag ? session : nullptr;
}

} // namespace tavro::db
