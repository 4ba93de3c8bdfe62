#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <vector>

namespace tavro::ui {

class LanguageDispatcher;

// A form's translation component: the texts of some of its objects in each language of
// the dispatcher (1 Portuguese, 2 Spanish, 3 English), applied whenever the active
// language changes. An empty cell keeps the first language's text. Only the texts put
// in its table change; SQL, field names, formats and masks are never in it.
class Translation : public QObject
{
    Q_OBJECT

public:
    explicit Translation(QObject *form);

    // texts: one per language, in the dispatcher's order.
    void addText(QObject *target, const char *property, const QStringList &texts);
    // Applies the active language now and at every change; null takes the current one
    // (none: the texts stay as they are).
    void linkTo(LanguageDispatcher *dispatcher = nullptr);
    void apply(int language);

private:
    struct Entry
    {
        QPointer<QObject> target;
        QByteArray property;
        QStringList texts;
    };
    std::vector<Entry> m_entries;
};

} // namespace tavro::ui
