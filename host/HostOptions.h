#pragma once

#include <QString>
#include <QStringList>

// What tavro-host was asked to do.
struct HostOptions
{
    QString database; // folder or postgresql:// URI; empty: the installation's or the demo one
    QString user;     // the session's user
    int company = 1;  // the session's current company
    int language = 1; // 1 Portuguese, 2 Spanish, 3 English
    bool modal = true;
    QString module;         // file name of the module to load
    bool largeDemo = false; // bring the database's reference tables to a real installation's size
    bool fiscalServiceDemo = false; // answer as the fiscal web service while the window is open
};

// Reads the command line; on a wrong option throws std::runtime_error with the usage.
// --list is accepted here and acted on by main before any window system is touched.
HostOptions parseHostOptions(const QStringList &arguments);
