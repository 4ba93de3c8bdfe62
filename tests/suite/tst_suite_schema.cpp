/*
 * Tests that the emulated Oracle schema in SQLite matches what the module expects: column types,
 * keys, the tables and columns its statements read, sequence positions, Oracle-style refusals of
 * oversized or invalid values, and foreign-key checks in both directions. Most tests open a fresh
 * suite connection through the shared helpers, with or without demonstration rows. `initTestCase`
 * builds one demonstration database in a temporary folder, and the cross-reference test reopens
 * that folder after calling `install()`. Because of this, the build in `initTestCase` must happen
 * before any test that reads `demoFolder()`.
 */
#include "tests/suite/SuiteSqlHelpers.h"

#include "suite/CrossReferences.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace suitetest;
using tavro::suite::CrossReference;

class TestSuiteSchema : public QObject
{
    Q_OBJECT

    // A demonstration database in files, made once and opened anew by the tests that need
    // what a session finds when it opens an existing database.
    QTemporaryDir m_files;

    // Every test that reopens the demonstration database uses this path, and `initTestCase` writes
    // to the same path, so the two always agree.
    QString demoFolder() const { return m_files.filePath(QStringLiteral("demo")); }

private slots:
    void initTestCase()
    {
        // If the temporary directory could not be created, the test stops here instead of building
        // the database in an unusable path.
        QVERIFY(m_files.isValid());
        tavro::suite::createDemoDatabase(demoFolder());
    }

    void companyTableKeyAndTypes()
    {
        auto connection = suiteDatabase(false);
        // The test relies on `columnsOf` returning a map from column name to declared type text,
        // and it compares exact strings such as "BLOB".
        const auto columns = columnsOf(*connection, QStringLiteral("TAVRO_FIS.EMPRESA"));
        QCOMPARE(columns.value(QStringLiteral("LOGOTIPO")), QStringLiteral("BLOB"));
        QCOMPARE(columns.value(QStringLiteral("DATA_VIGENCIA_BLOCO_K")), QStringLiteral("DATE"));
        QCOMPARE(scalar(*connection,
                        QStringLiteral("SELECT pk FROM pragma_table_info('EMPRESA', "
                                       "'TAVRO_FIS') WHERE name = 'CODIGO_EMPRESA'"))
                     .toInt(),
                 1);
    }

    // Fields are typed from the declared type, so every column carries an Oracle one.
    void everyColumnHasAnOracleType()
    {
        // The regex is anchored at both ends, so the whole declared type must match. For example,
        // "NUMBER", "NUMBER(10)", "NUMBER(12,2)", "VARCHAR2(60)", "DATE" and "BLOB" pass, while
        // "INTEGER", "TEXT" or "VARCHAR2" without a size fail.
        static const QRegularExpression oracleType(
            QStringLiteral("^(NUMBER(\\(\\d+(,\\d+)?\\))?|VARCHAR2\\(\\d+\\)|DATE|BLOB)$"));
        auto connection = suiteDatabase(false);
        QStringList wrong;
        // `DUAL` is listed unqualified, while every other table is prefixed by its schema name
        // from the per-schema `sqlite_master` queries below.
        QStringList tables = {QStringLiteral("DUAL")};
        for (const QString &schema : tavro::suite::schemas()) {
            // The `ORA_SEQUENCE` bookkeeping table and SQLite's internal `sqlite_` tables are left
            // out, because only tables that emulate Oracle ones are held to Oracle types.
            for (const QVariantList &row :
                 rows(*connection,
                      QStringLiteral("SELECT name FROM %1.sqlite_master WHERE "
                                     "type = 'table' AND name <> 'ORA_SEQUENCE'"
                                     " AND name NOT LIKE 'sqlite_%'")
                          .arg(schema)))
                tables << schema + u'.' + row.at(0).toString();
        }
        // This lower bound stops the check from passing trivially if the schema list or the
        // `sqlite_master` queries return few or no tables.
        QVERIFY(tables.size() > 30);
        // Every mismatch is collected before the single assertion, so one failed run reports all
        // wrongly typed columns at once.
        for (const QString &table : tables) {
            const auto columns = columnsOf(*connection, table);
            for (auto it = columns.begin(); it != columns.end(); ++it) {
                if (!oracleType.match(it.value()).hasMatch())
                    wrong << table + u'.' + it.key() + u' ' + it.value();
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u", ")));
    }

    // The tables and columns the module's statements name, outside the company table.
    void tablesTheModuleReadsExist_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        // Each row is named after its table, and its space-separated column list is split into the
        // `QStringList` that the test fetches.
        const auto row = [](const char *table, const QString &columns) {
            QTest::newRow(table) << QString::fromLatin1(table) << columns.split(u' ');
        };
        row("DUAL", "DUMMY");
        row("TAVRO.CONFIG_TAVRO",
            "PLANO_CONTAS_UNIFICADO UTILIZA_FUNDERSUL VALIDAR_CNPJ_CPF "
            "VALIDAR_INSCRICAO_ESTADUAL DATA_VIGENCIA_BLOCO_K "
            "URL_BASE_WEBSERVICE_FISCAL");
        row("TAVRO.TAVRO_SESSION", "NAME C_VALUE N_VALUE");
        row("TAVRO.RESTRICAO_USUARIO", "USUARIO NO_INSERT NO_UPDATE NO_DELETE");
        row("TAVRO.MENSAGEM_ERRO", "ORDEM PADRAO MENSAGEM");
        row("TAVRO_MAT.ESTADO", "UF NOME");
        row("TAVRO_MAT.NATUREZA_OPERACAO", "CODIGO_NATUREZA_OPERACAO NOME OPERACAO");
        row("TAVRO_MAT.FORNECEDOR", "CODIGO_FORNECEDOR RAZAO_SOCIAL");
        row("TAVRO_FIN.BANCO", "CODIGO_BANCO NOME");
        row("TAVRO_FIN.HISTORICO_BANCARIO",
            "CODIGO_HISTORICO_BANCARIO DESCRICAO "
            "CODIGO_HISTORICO CODIGO_ESPECIE_MOVIMENTO");
        row("TAVRO_FIN.ESPECIE_MOVIMENTO", "CODIGO_ESPECIE_MOVIMENTO TIPO");
        row("TAVRO_FIN.INDICE", "CODIGO_INDICE DESCRICAO");
        row("TAVRO_FIN.TIPO_BAIXA", "CODIGO_TIPO_BAIXA DESCRICAO");
        row("TAVRO_FIN.ESPECIE_TITULO", "SEQUENCIAL_ESPECIE_TITULO CODIGO_ESPECIE DESCRICAO");
        row("TAVRO_FIN.NATUREZA_PEFIN", "CODIGO DESCRICAO");
        row("TAVRO_FIN.CEP", "CEP LOGRADOURO CODIGO_CIDADE");
        row("TAVRO_FIN.CIDADE", "ID_CIDADE DESCRICAO UF");
        row("TAVRO_GER.EMPENHO", "CODIGO_EMPENHO DESCRICAO ATIVO TIPO_EMPENHO_FINANCEIRO");
        row("TAVRO_GER.OBJETO_CUSTO", "CODIGO_OBJETO_CUSTO DESCRICAO ATIVO");
        row("TAVRO_PDV.PARAMETRO_EMPRESA", "CODIGO_EMPRESA");
        row("TAVRO_FIS.PAIS", "ID_PAIS CODIGO_PAIS DESCRICAO");
        row("TAVRO_FIS.TIPO_IMPOSTO", "CODIGO_TIPO_IMPOSTO DESCRICAO");
        row("TAVRO_FIS.SITUACAO_TRIBUTARIA", "CODIGO_SITUACAO_TRIBUTARIA DESCRICAO");
        row("TAVRO_FIS.HISTORICO_ICMS",
            "ID_HISTORICO_ICMS CODIGO_SUBITEM "
            "DESCRICAO_FUNDAMENTACAO_LEGAL");
        row("TAVRO_FIS.HISTORICO", "CODIGO_HISTORICO");
        row("TAVRO_FIS.AJUSTE_PIS_COFINS", "CODIGO_AJUSTE DESCRICAO");
        row("TAVRO_FIS.TIPO_CREDITO_PIS_COFINS", "CODIGO_CREDITO DESCRICAO");
        row("TAVRO_FIS.FILIAL", "CODIGO_EMPRESA CODIGO_EMPRESA_FILIAL");
        row("TAVRO_FIS.CONTA_CONTABIL",
            "CODIGO_CONTA_CONTABIL CODIGO_EMPRESA CONTA DESCRICAO "
            "CLASSIFICACAO ATIVA VISIVEL_FINANCEIRO "
            "POSSUI_CENTRO_CUSTO");
        row("TAVRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO", "CODIGO_CONTA_CONTABIL CODIGO_OBJETO_CUSTO");
        row("TAVRO_FIS.SUBSTITUTO_TRIBUTARIO",
            "ID_SUBSTITUTO_TRIBUTARIO CODIGO_EMPRESA UF "
            "INSCRICAO_ESTADUAL");
        row("TAVRO_FIS.CFOP_ICMSST_SUBSTITUIDO",
            "ID_CFOP_ICMSST_SUBSTITUIDO CODIGO_EMPRESA "
            "CODIGO_NATUREZA_OPERACAO");
        row("TAVRO_FIS.EMPRESA_HISTORICO_BANCARIO_EFD",
            "ID_EMPRESA_HIST_BANCARIO_EFD "
            "CODIGO_EMPRESA "
            "CODIGO_HISTORICO_BANCARIO");
        row("TAVRO_FIS.EMPRESA_BENEFICIO_ICMS",
            "ID_EMPRESA_BENEFICIO_ICMS CODIGO_EMPRESA "
            "CODIGO_SITUACAO_TRIBUTARIA CODIGO_BENEFICIO "
            "OPERACAO");
        row("TAVRO_FIS.BENEFICIO_ICMS_WS",
            "CODIGO_BENEFICIO UF CST INICIO_VIGENCIA "
            "FIM_VIGENCIA DATA_ULTIMA_ATUALIZACAO OPERACAO");
        row("TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO",
            "CODIGO_EMPRESA DATA CHAVE ESPECIE "
            "DOCUMENTO DESCRICAO_ERRO");
    }

    void tablesTheModuleReadsExist()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        auto connection = suiteDatabase(false);
        const auto present = columnsOf(*connection, table);
        // An empty column map means the table does not exist, which is reported separately from a
        // missing column.
        QVERIFY2(!present.isEmpty(), "no such table");
        // Only the listed columns must be present, so a table may carry more columns than the
        // module names.
        for (const QString &column : columns)
            QVERIFY2(present.contains(column), qPrintable(column));
    }

    void sequencesContinueAfterTheirRows_data()
    {
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        // Each row pairs a sequence with the table and key column it numbers, and the test
        // compares the two.
        QTest::newRow("tax substitutes") << "SQ_SUBSTITUTO_TRIBUTARIO"
                                         << "SUBSTITUTO_TRIBUTARIO"
                                         << "ID_SUBSTITUTO_TRIBUTARIO";
        QTest::newRow("substituted CFOPs") << "SQ_CFOP_ICMSST_SUBSTITUIDO"
                                           << "CFOP_ICMSST_SUBSTITUIDO"
                                           << "ID_CFOP_ICMSST_SUBSTITUIDO";
        QTest::newRow("bank histories") << "SQ_EMPRESA_HIST_BANCARIO_EFD"
                                        << "EMPRESA_HISTORICO_BANCARIO_EFD"
                                        << "ID_EMPRESA_HIST_BANCARIO_EFD";
        QTest::newRow("fiscal benefits") << "SQ_EMPRESA_BENEFICIO_ICMS"
                                         << "EMPRESA_BENEFICIO_ICMS"
                                         << "ID_EMPRESA_BENEFICIO_ICMS";
    }

    void sequencesContinueAfterTheirRows()
    {
        QFETCH(QString, sequence);
        QFETCH(QString, table);
        QFETCH(QString, key);
        // Both variants are checked: the empty schema and the schema with demonstration data. Each
        // sequence must stand at its table's current highest key.
        for (const bool withDemoData : {false, true}) {
            auto connection = suiteDatabase(withDemoData);
            const auto found = rows(*connection,
                                    QStringLiteral("SELECT LAST_VALUE, INCREMENT_BY FROM "
                                                   "TAVRO_FIS.ORA_SEQUENCE WHERE NAME = ?1"),
                                    {sequence});
            // Exactly one `ORA_SEQUENCE` row must exist per name, and its step must be 1.
            QCOMPARE(found.size(), 1);
            QCOMPARE(found.first().at(1).toInt(), 1);
            // `IFNULL` turns the `NULL` that `MAX` gives on an empty table into 0. An empty table
            // therefore needs `LAST_VALUE` 0, and a table whose keys reach 7 needs `LAST_VALUE` 7.
            const qlonglong highest = scalar(*connection,
                                             QStringLiteral(
                                                 "SELECT IFNULL(MAX(%1), 0) FROM TAVRO_FIS.%2")
                                                 .arg(key, table))
                                          .toLongLong();
            QCOMPARE(found.first().at(0).toLongLong(), highest);
            // This ties the variants to the data: without demonstration data each of these tables
            // is empty, and with it each holds at least one keyed row.
            QCOMPARE(highest > 0, withDemoData);
        }
    }

    void valuesOracleRefusesAreRefused_data()
    {
        QTest::addColumn<QString>("statement");
        // A non-empty expected error is matched as a prefix, so rows may give either a full Oracle
        // message or just its code.
        QTest::addColumn<QString>("error"); // start of the message; empty: accepted
        const QString company = QStringLiteral(" WHERE CODIGO_EMPRESA = 30");
        // The `SIGLA` pair brackets the limit: 10 characters are accepted, and 11 are refused with
        // the column named and "maximum: 10".
        QTest::newRow("text at its size")
            << "UPDATE TAVRO_FIS.EMPRESA SET SIGLA = 'ABCDEFGHIJ'" + company << "";
        QTest::newRow("text over its size")
            << "UPDATE TAVRO_FIS.EMPRESA SET SIGLA = 'ABCDEFGHIJK'" + company
            << "ORA-12899: value too large for column \"TAVRO_FIS\".\"EMPRESA\".\"SIGLA\" "
               "(maximum: 10)";
        // Ten accented letters must pass, so the length limit counts characters rather than
        // encoded bytes.
        QTest::newRow("accents count as one")
            << "UPDATE TAVRO_FIS.EMPRESA SET SIGLA = 'ÇÃÕÁÉÍÓÚÂÊ'" + company << "";
        QTest::newRow("insert over size, other schema")
            << "INSERT INTO TAVRO_MAT.ESTADO (UF, NOME) VALUES ('MSX', 'Erro')"
            << "ORA-12899";
        // For `TAXA`, -999.99 is accepted while -1000 is refused with ORA-01438, because -1000
        // needs one more whole digit than the column allows.
        QTest::newRow("number at its precision")
            << "UPDATE TAVRO_FIS.EMPRESA SET TAXA = -999.99" + company << "";
        QTest::newRow("number over its precision")
            << "UPDATE TAVRO_FIS.EMPRESA SET TAXA = -1000" + company << "ORA-01438";
        QTest::newRow("whole number over its precision")
            << "UPDATE TAVRO_FIS.EMPRESA SET PORTA = 100000" + company << "ORA-01438";
        // A quoted numeric string is accepted into a number column, while text that cannot be read
        // as a number gives ORA-01722.
        QTest::newRow("digits as text")
            << "UPDATE TAVRO_FIS.EMPRESA SET TAXA = '12.5'" + company << "";
        QTest::newRow("text that is no number")
            << "UPDATE TAVRO_FIS.EMPRESA SET QUANTIDADE_FAMILIARES = 'três'" + company
            << "ORA-01722: invalid number";
        QTest::newRow("date as text") << "UPDATE TAVRO_FIS.EMPRESA SET DATA_SEFAZ = "
                                         "'2024-02-29 00:00:00'"
                                             + company
                                      << "";
    }

    void valuesOracleRefusesAreRefused()
    {
        QFETCH(QString, statement);
        QFETCH(QString, error);
        // Each data row gets its own connection, so one row's accepted update cannot affect the
        // next row's starting values.
        auto connection = suiteDatabase();
        const auto before = rows(*connection,
                                 QStringLiteral("SELECT * FROM TAVRO_FIS.EMPRESA "
                                                "WHERE CODIGO_EMPRESA = 30"));
        const QString message = failure(*connection, statement);
        // When no error is expected, the message must be empty. Otherwise it must begin with the
        // expected text, and the actual message is printed on failure.
        QVERIFY2(error.isEmpty() ? message.isEmpty() : message.startsWith(error),
                 qPrintable(message));
        // A refused statement must leave the company 30 row exactly as it was, so a partly applied
        // update fails the test. Accepted updates are not re-read.
        if (!error.isEmpty()) {
            QCOMPARE(rows(*connection,
                          QStringLiteral("SELECT * FROM TAVRO_FIS.EMPRESA "
                                         "WHERE CODIGO_EMPRESA = 30")),
                     before);
        }
    }

    void referencesAreChecked_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("refused");
        // The first two rows contrast deleting a company that has child rows, which is refused,
        // with deleting one that has none.
        QTest::newRow("company with children")
            << "DELETE FROM TAVRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1" << true;
        QTest::newRow("company without children")
            << "DELETE FROM TAVRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 30" << false;
        QTest::newRow("child of a missing company")
            << "INSERT INTO TAVRO_FIS.SUBSTITUTO_TRIBUTARIO VALUES (90, 999, 'SP', 'ISENTO')"
            << true;
        QTest::newRow("second row of a state")
            << "INSERT INTO TAVRO_FIS.SUBSTITUTO_TRIBUTARIO VALUES (90, 1, 'SP', 'ISENTO')" << true;
        // These rows contrast 0 with `NULL` for the same reference columns: `NULL` means no
        // reference and passes, while 0 is treated as a key that must exist and is refused.
        QTest::newRow("credit type Nenhum as 0")
            << "UPDATE TAVRO_FIS.EMPRESA SET METODO_AJUS_TIPO_CREDITO = 0 "
               "WHERE CODIGO_EMPRESA = 10"
            << true;
        QTest::newRow("credit type null")
            << "UPDATE TAVRO_FIS.EMPRESA SET METODO_AJUS_TIPO_CREDITO = NULL, "
               "METODO_AJUS_CODIGO_AJUSTE = NULL WHERE CODIGO_EMPRESA = 1"
            << false;
        QTest::newRow("adjustment code Nenhum as 0")
            << "UPDATE TAVRO_FIS.EMPRESA SET METODO_AJUS_CODIGO_AJUSTE = 0 "
               "WHERE CODIGO_EMPRESA = 10"
            << true;
        QTest::newRow("account under a missing parent")
            << "UPDATE TAVRO_FIS.CONTA_CONTABIL SET CODIGO_CONTA_CONTABIL_PAI = 999 "
               "WHERE CODIGO_CONTA_CONTABIL = 26"
            << true;
        QTest::newRow("point of sale for a company")
            << "INSERT INTO TAVRO_PDV.PARAMETRO_EMPRESA (CODIGO_EMPRESA) VALUES (30)" << false;
        QTest::newRow("bank history without an accounting history")
            << "UPDATE TAVRO_FIN.HISTORICO_BANCARIO SET CODIGO_HISTORICO = NULL" << false;
        // Setting a referenced key to its current value must be accepted, so a no-change update
        // does not count as leaving child rows orphaned.
        QTest::newRow("company code changed to itself under the point of sale")
            << "UPDATE TAVRO_FIS.EMPRESA SET CODIGO_EMPRESA = 20 WHERE CODIGO_EMPRESA = 20"
            << false;
    }

    void referencesAreChecked()
    {
        QFETCH(QString, statement);
        QFETCH(bool, refused);
        auto connection = suiteDatabase();
        // The test treats any non-empty message from `failure` as a refusal, so it checks only
        // whether the statement is refused, not which error is given.
        QCOMPARE(!failure(*connection, statement).isEmpty(), refused);
    }

    void crossReferencesAreReadFromTheirDeclarations()
    {
        // The script holds decoys that must not count: a `REFERENCES` in a trailing comment, an
        // inline `REFERENCES` clause, and a commented constraint after the closing parenthesis.
        // The counted constraints are the two commented `CONSTRAINT` lines inside the table body,
        // one in lower case and spread over two lines.
        const QString script = QStringLiteral(
            "CREATE TABLE A.FILHO (\n"
            "    ID NUMBER(4) NOT NULL, -- not a declaration: REFERENCES B.X (Y)\n"
            "    PAI NUMBER(4) REFERENCES IRMAO (ID),\n"
            "    OUTRO NUMBER(4)\n"
            "    -- constraint FK_FILHO_PAI foreign key (PAI)\n"
            "    --     references B.PAI (CODIGO)\n"
            "    -- CONSTRAINT FK_FILHO_OUTRO FOREIGN KEY (OUTRO) REFERENCES C.OUTRO (ID)\n"
            ");\n"
            "-- CONSTRAINT FK_FORA FOREIGN KEY (X) REFERENCES D.Y (Z)\n"
            "CREATE TABLE B.PAI (CODIGO NUMBER(4) PRIMARY KEY);\n");
        const auto references = tavro::suite::parseCrossReferences(script);
        // Exactly two references are expected, in declaration order, and each is qualified by the
        // child table's schema, as in "A.FK_FILHO_PAI".
        QCOMPARE(references.size(), size_t(2));
        const CrossReference &first = references.front();
        QCOMPARE(first.qualifiedName(), QStringLiteral("A.FK_FILHO_PAI"));
        QCOMPARE(QStringList({first.childSchema,
                              first.childTable,
                              first.childColumn,
                              first.parentSchema,
                              first.parentTable,
                              first.parentColumn}),
                 QStringList({"A", "FILHO", "PAI", "B", "PAI", "CODIGO"}));
        QCOMPARE(references.back().qualifiedName(), QStringLiteral("A.FK_FILHO_OUTRO"));

        // The suite's own list holds the company's point-of-sale parameters.
        const auto &suite = tavro::suite::crossReferences();
        // A check on the suite's real list confirms that the parser's output covers
        // `PARAMETRO_EMPRESA` referencing `EMPRESA`.
        QVERIFY(std::any_of(suite.begin(), suite.end(), [](const CrossReference &r) {
            return r.childTable == u"PARAMETRO_EMPRESA" && r.parentTable == u"EMPRESA";
        }));
    }

    void everyCrossReferenceHoldsBothWays_data()
    {
        QTest::addColumn<int>("reference");
        QTest::addColumn<QString>("change");
        const auto &references = tavro::suite::crossReferences();
        // Four rows are generated per reference, named by the qualified constraint and the change.
        // The row carries only the reference's index into `crossReferences()`, which the test uses
        // to look it up.
        for (int i = 0; i < int(references.size()); ++i) {
            const QByteArray name = references[size_t(i)].qualifiedName().toUtf8();
            for (const char *change :
                 {"parent delete", "parent key", "child insert", "child update"})
                QTest::addRow("%s %s", name.constData(), change) << i << QString(change);
        }
    }

    void everyCrossReferenceHoldsBothWays()
    {
        QFETCH(int, reference);
        QFETCH(QString, change);
        const CrossReference &r = tavro::suite::crossReferences()[size_t(reference)];
        const QString parent = r.parentSchema + u'.' + r.parentTable;
        const QString child = r.childSchema + u'.' + r.childTable;
        // An existing database, as a session finds it when it opens.
        tavro::suite::install();
        // This reopens the folder built in `initTestCase`, so the references are checked as they
        // exist in a database opened from files, not in a freshly created schema.
        auto connection = tavro::suite::openDatabase(demoFolder());
        // The test takes any non-null child value that is actually in use. The same value is the
        // parent key that the parent-side statements target and the child key that the child-side
        // statements copy or rewrite.
        const QVariant used = scalar(*connection,
                                     QStringLiteral("SELECT %1 FROM %2 WHERE %1 "
                                                    "IS NOT NULL")
                                         .arg(r.childColumn, child));
        QVERIFY2(used.isValid(), "the demonstration data should use every reference");

        QString statement;
        QString expected;
        if (change.startsWith(u"parent")) {
            expected = QStringLiteral("ORA-02292: integrity constraint (%1) violated - child "
                                      "record found")
                           .arg(r.qualifiedName());
            // Parent changes either delete the row holding the used key or move its key to -1.
            // Either change would orphan child rows, so ORA-02292 naming the constraint is
            // expected.
            statement = change == u"parent delete"
                            ? QStringLiteral("DELETE FROM %1 WHERE %2 = ?1")
                            : QStringLiteral("UPDATE %1 SET %2 = -1 WHERE %2 = ?1");
            statement = statement.arg(parent, r.parentColumn);
        } else {
            expected = QStringLiteral("ORA-02291: integrity constraint (%1) violated - parent "
                                      "key not found")
                           .arg(r.qualifiedName());
            // Child changes point a row at -1, which is assumed to be no parent key, so ORA-02291
            // is expected.
            if (change == u"child update") {
                statement = QStringLiteral("UPDATE %1 SET %2 = -1 WHERE %2 = ?1")
                                .arg(child, r.childColumn);
            } else {
                // A copy of a row that uses the reference, naming a key that does not exist.
                QStringList columns = columnsOf(*connection, child).keys();
                // The value list mirrors the column list, with only the reference column replaced
                // by the literal -1. For columns (A, B, C) with reference column B, the statement
                // becomes `INSERT ... (A,B,C) SELECT A,-1,C FROM child WHERE B = ?1 LIMIT 1`.
                QStringList values = columns;
                values.replace(columns.indexOf(r.childColumn), QStringLiteral("-1"));
                statement = QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE %4 = ?1 "
                                           "LIMIT 1")
                                .arg(child, columns.join(u','), values.join(u','), r.childColumn);
            }
        }
        const QString error = failure(*connection, statement, {used});
        // `contains` is used rather than equality, so extra text around the Oracle message is
        // allowed. The statement is printed with the error to show which case failed.
        QVERIFY2(error.contains(expected), qPrintable(statement + u'\n' + error));
        // After the refusal, rows holding the used value must still exist, which shows that the
        // refused statement left the child rows in place.
        QCOMPARE(scalar(*connection,
                        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?1")
                            .arg(child, r.childColumn),
                        {used})
                         .toInt()
                     > 0,
                 true);
    }

    void dualHasOneRow()
    {
        auto connection = suiteDatabase(false);
        const auto dual = rows(*connection, QStringLiteral("SELECT * FROM DUAL"));
        // `DUAL` must hold exactly one row with the single value "X".
        QCOMPARE(dual, (QList<QVariantList>{{QStringLiteral("X")}}));
    }

    void schemaIsCreatedOnlyOnce()
    {
        auto connection = suiteDatabase(false);
        // A second `createSchema` on a database that already has the schema must throw
        // `tavro::DatabaseError`.
        QVERIFY_THROWS_EXCEPTION(tavro::DatabaseError, tavro::suite::createSchema(*connection));
        // After the failed attempt `DUAL` still has one row, so the refused call added no second
        // row.
        QCOMPARE(scalar(*connection, QStringLiteral("SELECT COUNT(*) FROM DUAL")).toInt(), 1);
    }
};

// `QTEST_GUILESS_MAIN` runs the tests without a GUI application. The included moc file supplies
// the meta-object code that the `Q_OBJECT` class needs for its slots to be found as tests.
QTEST_GUILESS_MAIN(TestSuiteSchema)
#include "tst_suite_schema.moc"
