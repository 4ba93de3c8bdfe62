// Reading the fiscal web service's answer: every object checked before anything is
// written, dates read by their positions.

#include "company/dialogs/BeneficioFiscalJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// Builds the benefit object that the reader accepts for company state "MS", as readsAValidAnswer
// shows. Its state is in lower case, its start date uses a 'T' and its end date a blank, and its
// update date is the text "null". Each test copies it and changes only what it examines.
QJsonObject objeto()
{
    return {{"codigo_beneficio", "MS820001"},
            {"uf", "ms"},
            {"cst", "051"},
            {"inicio_vigencia", "2020-01-01T00:00:00"},
            {"fim_vigencia", "2030-12-31 23:59:58"},
            {"data_ultima_atualizacao", "null"},
            {"operacao", "I"}};
}

// Wraps the valid object and the given one as the only inner array of "result". An error in the
// second object is therefore reported as object 2 of element 1, which is the position faultyObject
// looks for in the message.
QByteArray corpo(const QJsonObject &segundo)
{
    return QJsonDocument(QJsonObject{{"result", QJsonArray{QJsonArray{objeto(), segundo}}}}).toJson();
}

} // namespace

class tst_BeneficioFiscalJson : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a text with the QDateTime that DataHoraJson must return. The text "null"
    // gives 1899-12-30 at midnight. A text with no time, an impossible day, a letter or a sign
    // inside a number gives a null QDateTime. Milliseconds and a trailing Z are dropped, so
    // "…T09:08:07.123Z" reads as 09:08:07.
    void dataHoraJson_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QDateTime>("data");
        QTest::newRow("blank between")
            << "2024-07-01 09:08:07" << QDateTime(QDate(2024, 7, 1), QTime(9, 8, 7));
        QTest::newRow("T and milliseconds")
            << "2024-07-01T09:08:07.123Z" << QDateTime(QDate(2024, 7, 1), QTime(9, 8, 7));
        QTest::newRow("null") << "null" << QDateTime(QDate(1899, 12, 30), QTime(0, 0));
        QTest::newRow("no time") << "2024-07-01" << QDateTime();
        QTest::newRow("no real day") << "2024-02-30 00:00:00" << QDateTime();
        QTest::newRow("letters") << "2024-0A-01 00:00:00" << QDateTime();
        QTest::newRow("sign in a number") << "2024-+1-01 00:00:00" << QDateTime();
    }

    void dataHoraJson()
    {
        QFETCH(QString, texto);
        QFETCH(QDateTime, data);
        QCOMPARE(DataHoraJson(texto), data);
    }

    // The second object changes three members. It gets its own code, a JSON null end of validity
    // and an empty operation, so one answer covers both the filled and the empty readings.
    void readsAValidAnswer()
    {
        QJsonObject segundo = objeto();
        segundo["codigo_beneficio"] = "MS820002";
        segundo["fim_vigencia"] = QJsonValue();
        segundo["operacao"] = "";
        // The caller passes the state as "MS" while the object holds "ms". The state check
        // therefore ignores case, and the first benefit is read back with the caller's upper-case
        // form.
        const BeneficiosFiscaisWS lidos = lerBeneficiosJson(corpo(segundo), "MS");
        QCOMPARE(lidos.codigos.size(), 2);
        QVERIFY(!lidos.interrompida);
        const BeneficioFiscalWS &primeiro = lidos.codigos.at(0);
        QCOMPARE(primeiro.uf, "MS");
        QCOMPARE(primeiro.fim_vigencia, QDateTime(QDate(2030, 12, 31), QTime(23, 59, 58)));
        // The text "null" in the update date is read as the same zero date that dataZeroJson()
        // gives, not as an empty value.
        QCOMPARE(primeiro.data_ultima_atualizacao, dataZeroJson());
        // A null end of validity, and an empty operation, are empty.
        QVERIFY(lidos.codigos.at(1).fim_vigencia.isNull());
        QCOMPARE(lidos.codigos.at(1).operacao, QString());
    }

    // Each row damages one member of the second object. Membro names it, valor is its new value
    // (Undefined means the member is removed) and motivo is the phrase the error must contain. The
    // limits come from the rows: more than 30 characters for a code, more than 1 for the
    // operation.
    void faultyObject_data()
    {
        QTest::addColumn<QString>("membro");
        QTest::addColumn<QJsonValue>("valor");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("missing") << "cst" << QJsonValue(QJsonValue::Undefined) << "está ausente";
        QTest::newRow("a number") << "cst" << QJsonValue(51) << "não é texto";
        QTest::newRow("too long") << "codigo_beneficio" << QJsonValue(QString(31, u'X'))
                                  << "passa de 30 caracteres";
        QTest::newRow("not ASCII")
            << "codigo_beneficio" << QJsonValue("MSÇ20001") << "tem caracteres fora do ASCII";
        QTest::newRow("operation of two letters")
            << "operacao" << QJsonValue("IF") << "passa de 1 caracteres";
        QTest::newRow("empty code") << "codigo_beneficio" << QJsonValue("") << "está vazio";
        QTest::newRow("another state") << "uf" << QJsonValue("GO") << "não é a UF da empresa";
        QTest::newRow("no real date")
            << "inicio_vigencia" << QJsonValue("2024-02-30 00:00:00") << "não é uma data válida";
    }

    void faultyObject()
    {
        QFETCH(QString, membro);
        QFETCH(QJsonValue, valor);
        QFETCH(QString, motivo);
        QJsonObject segundo = objeto();
        // An Undefined value cannot be stored in a QJsonObject as an absence, so it is turned into
        // the member's removal.
        if (valor.isUndefined())
            segundo.remove(membro);
        else
            segundo[membro] = valor;
        // Any answer that passes ends the row with a failure. Only BeneficioJsonError is caught,
        // so any other exception also fails the test.
        try {
            lerBeneficiosJson(corpo(segundo), "MS");
            QFAIL("the answer was accepted");
        } catch (const BeneficioJsonError &error) {
            // The message must name the member and its place, "object 2 of element 1", as well as
            // give the reason. The full message is printed when either check fails.
            QVERIFY2(error.message().contains(
                         QStringLiteral("\"%1\" do objeto 2 do elemento 1").arg(membro)),
                     qPrintable(error.message()));
            QVERIFY2(error.message().contains(motivo), qPrintable(error.message()));
        }
    }
};

// The checks need no widgets, so the test runs under a core application without a GUI.
QTEST_GUILESS_MAIN(tst_BeneficioFiscalJson)
#include "tst_beneficiofiscaljson.moc"
