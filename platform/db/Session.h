#pragma once

#include <cstdint>
#include <memory>

namespace tavro::db {

class Connection;

// What a host hands over as its session handle: the open connection, shared, so the
// module works in the host's transaction and package state. The tag lets a
// Database refuse a pointer that is not a session.
struct Session
{
    static constexpr std::uint32_t kTag = 0x54415652; // "TAVR"

    std::uint32_t tag = kTag;
    std::shared_ptr<Connection> connection;

    static Session *fromHandle(void *handle); // nullptr when handle is no session
};

} // namespace tavro::db
