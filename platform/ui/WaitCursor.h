#pragma once

namespace tavro::ui {

// The hourglass while a scope runs; the previous cursor comes back when the scope
// ends, also when it ends by an exception. Scopes nest.
class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();

    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    bool m_active = false;
};

} // namespace tavro::ui
