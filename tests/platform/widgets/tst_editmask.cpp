/*
 * Checks EditMask, which reads a field mask of up to three parts: pattern, a 1 or 0 for keeping
 * literals in the stored value, and a blank character. From this it produces a Qt input mask and
 * converts between shown and stored text. It also checks the masked data edits: DBEdit with the
 * field's mask and CxDBMaskEdit with its own. Each writes the stored form when left and keeps the
 * focus on a half-filled entry.
 */
#include "tests/platform/widgets/WidgetsFixture.h"

#include "platform/db/Field.h"
#include "platform/widgets/CxDBMaskEdit.h"
#include "platform/widgets/DBEdit.h"
#include "platform/widgets/EditMask.h"

#include <QTest>
#include <QVBoxLayout>

using namespace tavro;
using namespace tavro::widgets;
using namespace Qt::StringLiterals;

class TestEditMask : public QObject
{
    Q_OBJECT

private slots:
    void translatesAndStores_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("inputMask");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("complete");

        // Required digit 0 becomes Qt's 9, an escaped hyphen becomes a plain literal, and the
        // trailing 1 keeps literals in the stored value.
        const QString cep = u"00000\\-000;1;_"_s;
        const QString cnpj = u"00.000.000\\/0000\\-00;0;_"_s;
        QTest::newRow("cep keeps the hyphen")
            << cep << u"99999-999;_"_s << u"78000-000"_s << u"78000-000"_s << true;
        QTest::newRow("cnpj keeps digits only")
            << cnpj << u"99.999.999/9999-99;_"_s << u"12.345.678/0001-95"_s << u"12345678000195"_s
            << true;
        // A half-filled entry turns blanks into spaces and drops those at the end: 780__-___
        // becomes "780  -", and it is incomplete.
        QTest::newRow("half filled is incomplete")
            << cep << u"99999-999;_"_s << u"780__-___"_s << u"780  -"_s << false;
        // With nothing typed the stored value is empty, even though literals are kept.
        QTest::newRow("nothing typed stores nothing")
            << cep << u"99999-999;_"_s << u"_____-___"_s << QString() << true;
        // The mask's 9 is an optional digit and becomes Qt's 0; optional positions left blank are
        // stored as spaces and do not make it incomplete.
        QTest::newRow("optional digits may stay blank")
            << u"(99) 0000-0000;0;_"_s << u"(00) 9999-9999;_"_s << u"(__) 3322-1100"_s
            << u"  33221100"_s << true;
        // L, a required letter, becomes Qt's A; > for capitals passes through.
        QTest::newRow("letters in capitals")
            << u">LL;0;_"_s << u">AA;_"_s << u"MT"_s << u"MT"_s << true;
        // A is a Qt placeholder, so the escape must survive translation; the blank * is dropped
        // from the stored A1, which lacks a digit.
        QTest::newRow("escaped literal that Qt would read as a placeholder")
            << u"\\A00;1;*"_s << u"\\A99;*"_s << u"A1*"_s << u"A1"_s << false;
        // With no other parts, literals are kept and the blank defaults to _.
        QTest::newRow("no save field keeps literals")
            << u"00/00"_s << u"99/99;_"_s << u"12/05"_s << u"12/05"_s << true;
    }

    void translatesAndStores()
    {
        QFETCH(QString, mask);
        QFETCH(QString, inputMask);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        QFETCH(bool, complete);
        const EditMask editMask(mask);
        QCOMPARE(editMask.inputMask(), inputMask);
        QCOMPARE(editMask.fieldText(shown), stored);
        QCOMPARE(editMask.isComplete(shown), complete);
    }

    // shownText puts back the literals a stored value lacks and pads a short value with blanks.
    void storedValuesShowWithTheirLiterals_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("without literals")
            << u"00.000.000\\/0000\\-00;0;_"_s << u"12345678000195"_s << u"12.345.678/0001-95"_s;
        QTest::newRow("with literals") << u"00000\\-000;1;_"_s << u"78000-000"_s << u"78000-000"_s;
        QTest::newRow("short value") << u"00000\\-000;1;_"_s << u"78"_s << u"78___-___"_s;
    }

    void storedValuesShowWithTheirLiterals()
    {
        QFETCH(QString, mask);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QCOMPARE(EditMask(mask).shownText(stored), shown);
        // What Qt makes of it is what the user sees.
        QLineEdit line;
        line.setInputMask(EditMask(mask).inputMask());
        line.setText(EditMask(mask).shownText(stored));
        QCOMPARE(line.displayText(), shown);
    }

    void maskedEditsWriteTheStoredFormOnLeaving_data()
    {
        QTest::addColumn<bool>("fieldMask"); // the field's mask (DBEdit) or the edit's own
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("field mask saving literals")
            << true << u"CEP"_s << u"00000\\-000;1;_"_s << u"78123456"_s << u"78123-456"_s;
        QTest::newRow("own mask without literals")
            << false << u"CGC"_s << u"00.000.000\\/0000\\-00;0;_"_s << u"12345678000195"_s
            << u"12345678000195"_s;
    }

    void maskedEditsWriteTheStoredFormOnLeaving()
    {
        QFETCH(bool, fieldMask);
        QFETCH(QString, fieldName);
        QFETCH(QString, mask);
        QFETCH(QString, typed);
        QFETCH(QString, stored);

        WidgetsFixture db;
        db.query.open();
        // Both fields start null, so the test can tell that nothing is written while typing.
        db.query.setCurrentRow(1); // Bruno: CEP and CGC empty
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        // Both edit classes share the detail::DataLineEdit base, so one pointer drives either
        // case.
        detail::DataLineEdit *edit = nullptr;
        if (fieldMask) {
            db.field(fieldName).setEditMask(mask);
            edit = new DBEdit;
        } else {
            auto *own = new CxDBMaskEdit;
            own->setEditMask(mask);
            edit = own;
        }
        auto *other = new QLineEdit;
        layout->addWidget(edit);
        layout->addWidget(other);
        edit->setDataSource(&db.source);
        edit->setDataField(fieldName);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        edit->setFocus();
        // Starting at the first position, typed digits fill the mask while the literals are
        // skipped.
        edit->setCursorPosition(0);
        QTest::keyClicks(edit, typed);
        QCOMPARE(db.query.state(), db::DataSetState::Edit);
        QVERIFY(db.field(fieldName).isNull()); // nothing written while typing
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), other);
        // The stored form follows the mask's literal flag: 78123-456 keeps the hyphen, while the
        // CNPJ keeps digits only.
        QCOMPARE(db.field(fieldName).asString(), stored);
        QVERIFY(db.reported.isEmpty());
    }

    // An incomplete masked entry is refused on Tab. The focus stays, the field stays null, one
    // message is reported and the typed part remains shown.
    void halfFilledMaskKeepsTheFocus()
    {
        WidgetsFixture db;
        db.query.open();
        db.query.setCurrentRow(1);
        db.field(u"CEP"_s).setEditMask(u"00000\\-000;1;_"_s);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *edit = new DBEdit;
        auto *other = new QLineEdit;
        layout->addWidget(edit);
        layout->addWidget(other);
        edit->setDataSource(&db.source);
        edit->setDataField(u"CEP"_s);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        edit->setFocus();
        edit->setCursorPosition(0);
        QTest::keyClicks(edit, u"781"_s);
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), edit);
        QVERIFY(db.field(u"CEP"_s).isNull());
        QCOMPARE(db.reported.size(), 1);
        QVERIFY(db.reported.at(0).startsWith(u"Valor de entrada inválido"_s));
        QCOMPARE(edit->displayText(), u"781__-___"_s);
    }
};

QTEST_MAIN(TestEditMask)
#include "tst_editmask.moc"
