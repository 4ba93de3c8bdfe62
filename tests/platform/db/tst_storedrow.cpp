/*
 * Exercises StoredRow, a cached row that tracks its current values, its stored values, an update
 * status and the position it held once deleted. Each data row applies one sequence of setters to a
 * row built from the packed values `read`: an edit, a write, a commit, a cancel or a delete. The
 * test then checks which of the two packs each side now shares, the status, the position and
 * isPlain(). It ends by showing that a copy changes independently and that a move keeps the
 * contents.
 */
#include "platform/db/StoredRow.h"

#include <QTest>

#include <functional>

using namespace tavro::db;

using RowChange = std::function<void(StoredRow &, const PackedRow &)>;
// Both types are registered so that QTest::addColumn and QFETCH can carry them through QVariant.
Q_DECLARE_METATYPE(RowChange)
Q_DECLARE_METATYPE(tavro::db::UpdateStatus)

// A row of a data set holds its current values, its stored ones, its status and where it
// stood once deleted; a row as read keeps all of it in one word, and goes back to one word
// once its changes are written or cancelled.
class TestStoredRow : public QObject
{
    Q_OBJECT

private slots:
    void changes_data()
    {
        QTest::addColumn<RowChange>("change");
        QTest::addColumn<bool>("currentIsEdited");
        QTest::addColumn<bool>("storedIsEdited");
        QTest::addColumn<UpdateStatus>("status");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("plain");

        // With no change both sides stay on `read`, the status is Unmodified and the position is
        // 0, so the row is plain.
        QTest::newRow("as read") << RowChange([](StoredRow &, const PackedRow &) {}) << false
                                 << false << UpdateStatus::Unmodified << 0 << true;
        // Status Modified with new current values over the old stored ones means two different
        // packs, so the row is not plain.
        QTest::newRow("edited in the cache")
            << RowChange([](StoredRow &row, const PackedRow &edited) {
                   row.setStatus(UpdateStatus::Modified);
                   row.setValues(edited);
               })
            << true << false << UpdateStatus::Modified << 0 << false;
        // Setting both sides to the same pack without touching the status leaves the row plain,
        // now on `edited`.
        QTest::newRow("edited and written")
            << RowChange([](StoredRow &row, const PackedRow &edited) {
                   row.setValues(edited);
                   row.setOldValues(edited);
               })
            << true << true << UpdateStatus::Unmodified << 0 << true;
        QTest::newRow("edited in the cache, then committed")
            << RowChange([](StoredRow &row, const PackedRow &edited) {
                   row.setStatus(UpdateStatus::Modified);
                   row.setValues(edited);
                   // A commit copies the current values into the stored ones, so both share the
                   // edited pack before the status goes back to Unmodified.
                   row.setOldValues(row.values());
                   row.setStatus(UpdateStatus::Unmodified);
               })
            << true << true << UpdateStatus::Unmodified << 0 << true;
        QTest::newRow("edited in the cache, then cancelled")
            << RowChange([](StoredRow &row, const PackedRow &edited) {
                   row.setStatus(UpdateStatus::Modified);
                   row.setValues(edited);
                   // A cancel puts the stored pack back as the current values, so both point at
                   // `read` again.
                   row.setValues(row.oldValues());
                   row.setStatus(UpdateStatus::Unmodified);
               })
            << false << false << UpdateStatus::Unmodified << 0 << true;
        QTest::newRow("deleted in the cache") << RowChange([](StoredRow &row, const PackedRow &) {
            row.setStatus(UpdateStatus::Deleted);
            // A deleted row records where it stood; status Deleted with position 7 makes the row
            // not plain.
            row.setPosition(7);
        }) << false << false << UpdateStatus::Deleted
                                              << 7 << false;
        QTest::newRow("deleted, then brought back")
            << RowChange([](StoredRow &row, const PackedRow &) {
                   row.setStatus(UpdateStatus::Deleted);
                   row.setPosition(7);
                   row.setStatus(UpdateStatus::Unmodified);
                   // Putting both the status and the position back to their defaults brings back
                   // the plain form.
                   row.setPosition(0);
               })
            << false << false << UpdateStatus::Unmodified << 0 << true;
    }

    void changes()
    {
        QFETCH(RowChange, change);
        QFETCH(bool, currentIsEdited);
        QFETCH(bool, storedIsEdited);
        QFETCH(UpdateStatus, status);
        QFETCH(int, position);
        QFETCH(bool, plain);
        // The two packs differ only in their text, and the checks below ask which of these two
        // packs each side shares.
        const PackedRow read = PackedRow::fromValues({qlonglong(1), QStringLiteral("lido")});
        const PackedRow edited = PackedRow::fromValues({qlonglong(1), QStringLiteral("novo")});
        StoredRow row(read);
        change(row, edited);
        QVERIFY(row.values().sharesBlockWith(currentIsEdited ? edited : read));
        QVERIFY(row.oldValues().sharesBlockWith(storedIsEdited ? edited : read));
        QCOMPARE(row.status(), status);
        QCOMPARE(row.position(), position);
        // Across all rows isPlain() is true exactly when the status is Unmodified, the position is
        // 0 and both sides share one pack.
        QCOMPARE(row.isPlain(), plain);

        // A copy is a row of its own: changing it leaves the first as it was.
        StoredRow copy = row;
        // Changing the copy's status and values must reach neither the original's status nor its
        // values.
        copy.setStatus(UpdateStatus::Inserted);
        copy.setValues(PackedRow::fromValues({qlonglong(2)}));
        QCOMPARE(row.status(), status);
        QVERIFY(row.values().sharesBlockWith(currentIsEdited ? edited : read));
        // After the move, `moved` carries the copy's Inserted status and its one-value pack
        // holding 2.
        StoredRow moved = std::move(copy);
        QCOMPARE(moved.status(), UpdateStatus::Inserted);
        QCOMPARE(moved.values().value(0).toLongLong(), 2);
    }
};

QTEST_GUILESS_MAIN(TestStoredRow)
#include "tst_storedrow.moc"
