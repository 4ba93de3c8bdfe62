// One start of the plainest Qt list of the same rows: a QMainWindow with a QTableView
// over a QSqlQueryModel (QSQLITE) on the database's files, running the list's statement
// as already translated, showing the list's ten columns with their titles and widths in a
// window of the size the company window opens at, to the first painted rows.
//
//   bench_start_bare FOLDER STATEMENT_FILE WIDTHxHEIGHT COLUMNS_FILE
//
// COLUMNS_FILE: "font<tab>family<tab>points<tab>row height", then one column a line,
// "FIELD<tab>title<tab>width".

#include "bench/start/FirstPaint.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QHeaderView>
#include <QMainWindow>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>

#include <cstdio>

namespace {

int fail(const QString &what)
{
    std::fprintf(stderr, "bench_start_bare: %s\n", qPrintable(what));
    return 1;
}

QByteArray contents(const char *path)
{
    QFile file(QString::fromLocal8Bit(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

int main(int argc, char *argv[])
{
    tavro::bench::FirstPaintApplication::markMain();
    if (argc < 5)
        return fail(QStringLiteral("uso: bench_start_bare FOLDER STATEMENT WxH COLUMNS"));
    tavro::bench::FirstPaintApplication app(argc, argv, QStringLiteral("list"));

    const QDir folder(QString::fromLocal8Bit(argv[1]));
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    database.setDatabaseName(folder.filePath(QStringLiteral("session.db")));
    if (!database.open())
        return fail(database.lastError().text());
    const QStringList files = folder.entryList({QStringLiteral("*.db")}, QDir::Files);
    for (const QString &file : files) {
        if (file == QLatin1String("session.db"))
            continue;
        QSqlQuery attach(database);
        if (!attach.exec(QStringLiteral("ATTACH DATABASE '%1' AS \"%2\"")
                             .arg(folder.filePath(file), file.chopped(3)))) {
            return fail(attach.lastError().text());
        }
    }
    app.step("session");

    QMainWindow window;
    auto *view = new QTableView(&window);
    view->setObjectName(QStringLiteral("list"));
    auto *model = new QSqlQueryModel(view);
    model->setQuery(QString::fromUtf8(contents(argv[2])), database);
    if (model->lastError().isValid())
        return fail(model->lastError().text());
    view->setModel(model);
    QList<int> shown;
    for (const QByteArray &line : contents(argv[4]).split('\n')) {
        const QList<QByteArray> parts = line.split('\t');
        if (parts.size() == 4 && parts[0] == "font") {
            view->setFont(QFont(QString::fromUtf8(parts[1]), parts[2].toInt()));
            view->verticalHeader()->setDefaultSectionSize(parts[3].toInt());
            continue;
        }
        if (parts.size() < 3)
            continue;
        const int column = model->record().indexOf(QString::fromUtf8(parts[0]));
        if (column < 0)
            return fail(QStringLiteral("coluna ausente: ") + QString::fromUtf8(parts[0]));
        model->setHeaderData(column, Qt::Horizontal, QString::fromUtf8(parts[1]));
        view->horizontalHeader()->moveSection(view->horizontalHeader()->visualIndex(column),
                                              int(shown.size()));
        view->setColumnWidth(column, parts[2].toInt());
        shown << column;
    }
    for (int column = 0; column < model->columnCount(); ++column)
        view->setColumnHidden(column, !shown.contains(column));
    window.setCentralWidget(view);
    const QList<QByteArray> size = QByteArray(argv[3]).split('x');
    window.resize(size.value(0).toInt(), size.value(1).toInt());
    window.show();
    app.step("shown");
    return QApplication::exec(); // ends at the first painted rows
}
