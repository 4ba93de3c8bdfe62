#pragma once

#include "platform/widgets/GridLocalizer.h"

#include <QObject>

namespace tavro::db {
class Database;
}
namespace tavro::ui {
class LanguageDispatcher;
}

// The data module: the module's one connection, the language dispatcher every
// translated form follows, and the grids' translations.
class TDataModule_Library : public QObject
{
    Q_OBJECT

public:
    // defaultLocation: the database folder when neither the session's parameters nor the
    // installation's settings name one.
    TDataModule_Library(QObject *owner, const QString &defaultLocation);
    ~TDataModule_Library() override;

    tavro::db::Database *Database1 = nullptr;
    tavro::ui::LanguageDispatcher *siLangDispatcher_Main = nullptr;
    tavro::widgets::GridLocalizer cxLocalizer;

    // The parameter list the connection uses when it opens by itself.
    QStringList storedParams() const;
    // The name of the grid translation file looked for beside the host's executable.
    static QString localizerFileName() { return QStringLiteral("traducaodevexpress.ini"); }

private:
    const QString m_defaultLocation;

    void DataModuleCreate();
    void Database1AfterConnect(tavro::db::Database &database);
};
