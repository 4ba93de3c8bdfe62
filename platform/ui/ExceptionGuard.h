#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace tavro::ui {

// Exceptions never cross Qt's event loop. Every handler runs inside the guard, which
// hands what the handler throws to one process-wide sink (the module binds it to its
// error window). The silent abort is dropped without any window.
using ExceptionSink = std::function<void(const QString &message)>;

// An empty sink puts back the default, which shows the raw message in an error box
// of the message service.
void setExceptionSink(ExceptionSink sink);
const ExceptionSink &exceptionSink();

// Hands an error to the sink (the abort excepted). Whatever the sink itself throws is
// swallowed: a failing error window must not take the program down.
void reportException(const std::exception_ptr &error);

// Runs fn; true when it returned normally, false when it threw (the error reported).
bool runGuarded(const std::function<void()> &fn);

// Wraps a handler for a connect: the wrapper takes the signal's arguments and passes
// them on when the handler accepts them, or calls it without any.
template<typename Handler>
auto guarded(Handler handler)
{
    return [handler = std::move(handler)](auto &&...args) mutable {
        runGuarded([&] {
            if constexpr (std::is_invocable_v<Handler &, decltype(args)...>)
                std::invoke(handler, std::forward<decltype(args)>(args)...);
            else
                std::invoke(handler);
        });
    };
}

} // namespace tavro::ui
