#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace tavro::test {

// Changes environment variables for one scope and puts back what was there before, set or
// unset, when the scope ends: a test that returns early on a failed check leaves the
// process environment as it found it. A guard held by a test class and restored in
// cleanup() covers init(), the test function and everything it changes through the guard.
class ScopedEnv
{
public:
    ScopedEnv() = default;
    ScopedEnv(const char *name, const QByteArray &value) { set(name, value); }
    ~ScopedEnv() { restore(); }

    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

    void set(const char *name, const QByteArray &value)
    {
        remember(name);
        qputenv(name, value);
    }

    void unset(const char *name)
    {
        remember(name);
        qunsetenv(name);
    }

    // Sets the variable, or unsets it when the value is null.
    void assign(const char *name, const QByteArray &value)
    {
        if (value.isNull())
            unset(name);
        else
            set(name, value);
    }

    // Every variable back to what it was when the guard first changed it, last change first.
    void restore()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->value)
                qputenv(it->name.constData(), *it->value);
            else
                qunsetenv(it->name.constData());
        }
        m_saved.clear();
    }

private:
    struct Saved
    {
        QByteArray name;
        std::optional<QByteArray> value;
    };

    // Only the first change of a name keeps its earlier value.
    void remember(const char *name)
    {
        for (const Saved &saved : m_saved) {
            if (saved.name == name)
                return;
        }
        m_saved.push_back({name,
                           qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name))
                                                           : std::nullopt});
    }

    std::vector<Saved> m_saved;
};

} // namespace tavro::test
