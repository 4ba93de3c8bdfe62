-- What the query planner needs to pick a real installation's plans on any database of the
-- suite, the small demo included: the indexes that the company window's statements read
-- through, and the statistics of a real installation's key distribution. Run when the
-- schema is made, and again on an older database (tavro-host --large-demo): every step
-- may run twice.

-- An account number repeats once per company chart; the lowest active key of a number
-- (the description of a payment or receipt account) is then one seek.
DROP INDEX IF EXISTS TAVRO_FIS.IX_CONTA_CONTABIL_CONTA;
CREATE INDEX IF NOT EXISTS TAVRO_FIS.IX_CONTA_CONTABIL_CONTA_ATIVA
    ON CONTA_CONTABIL (CONTA, ATIVA, CODIGO_CONTA_CONTABIL);

-- A click on a title of the company list orders the companies by that column: walking
-- one of these, the list reads the joined columns only of the rows it shows. The code
-- second keeps companies with the same value in the order of their codes.
CREATE INDEX IF NOT EXISTS TAVRO_FIS.IX_EMPRESA_RAZAO_SOCIAL
    ON EMPRESA (RAZAO_SOCIAL, CODIGO_EMPRESA);
CREATE INDEX IF NOT EXISTS TAVRO_FIS.IX_EMPRESA_ENDERECO ON EMPRESA (ENDERECO, CODIGO_EMPRESA);
CREATE INDEX IF NOT EXISTS TAVRO_FIS.IX_EMPRESA_NUMERO ON EMPRESA (NUMERO, CODIGO_EMPRESA);
CREATE INDEX IF NOT EXISTS TAVRO_FIS.IX_EMPRESA_BAIRRO ON EMPRESA (BAIRRO, CODIGO_EMPRESA);
CREATE INDEX IF NOT EXISTS TAVRO_FIS.IX_EMPRESA_CIDADE ON EMPRESA (CIDADE, CODIGO_EMPRESA);
CREATE INDEX IF NOT EXISTS TAVRO_FIS.IX_EMPRESA_UF ON EMPRESA (UF, CODIGO_EMPRESA);
CREATE INDEX IF NOT EXISTS TAVRO_FIS.IX_EMPRESA_CEP ON EMPRESA (CEP, CODIGO_EMPRESA);
CREATE INDEX IF NOT EXISTS TAVRO_FIS.IX_EMPRESA_FONE ON EMPRESA (FONE, CODIGO_EMPRESA);
CREATE INDEX IF NOT EXISTS TAVRO_FIS.IX_EMPRESA_FAX ON EMPRESA (FAX, CODIGO_EMPRESA);

-- The statistics ANALYZE gives on a real installation (the large demo: 10,000 companies,
-- 200,000 ledger accounts in charts of 60, each number in 3,334 charts, a million postal
-- codes), so that the planner chooses on a small database what it would on a large one.
-- "ANALYZE schema.sqlite_master" makes the table, then loads what was written.
ANALYZE TAVRO_FIS.sqlite_master;
DELETE FROM TAVRO_FIS.sqlite_stat1;
INSERT INTO TAVRO_FIS.sqlite_stat1 (tbl, idx, stat) VALUES
    ('EMPRESA', 'sqlite_autoindex_EMPRESA_1', '10000 1'),
    ('EMPRESA', 'IX_EMPRESA_RAZAO_SOCIAL', '10000 2 1'),
    ('EMPRESA', 'IX_EMPRESA_ENDERECO', '10000 10 1'),
    ('EMPRESA', 'IX_EMPRESA_NUMERO', '10000 5 1'),
    ('EMPRESA', 'IX_EMPRESA_BAIRRO', '10000 20 1'),
    ('EMPRESA', 'IX_EMPRESA_CIDADE', '10000 50 1'),
    ('EMPRESA', 'IX_EMPRESA_UF', '10000 400 1'),
    ('EMPRESA', 'IX_EMPRESA_CEP', '10000 2 1'),
    ('EMPRESA', 'IX_EMPRESA_FONE', '10000 1 1'),
    ('EMPRESA', 'IX_EMPRESA_FAX', '10000 1000 1'),
    ('CONTA_CONTABIL', 'sqlite_autoindex_CONTA_CONTABIL_1', '200000 1'),
    ('CONTA_CONTABIL', 'sqlite_autoindex_CONTA_CONTABIL_2', '200000 60 1'),
    ('CONTA_CONTABIL', 'IX_CONTA_CONTABIL_CONTA_ATIVA', '200000 3334 2000 1'),
    ('CONTA_CONTABIL', 'IX_CONTA_CONTABIL_PAI', '200000 4'),
    ('FILIAL', 'sqlite_autoindex_FILIAL_1', '20 2 1'),
    ('FILIAL', 'IX_FILIAL_FILIAL', '20 1');
ANALYZE TAVRO_FIS.sqlite_master;

ANALYZE TAVRO_FIN.sqlite_master;
DELETE FROM TAVRO_FIN.sqlite_stat1;
INSERT INTO TAVRO_FIN.sqlite_stat1 (tbl, idx, stat) VALUES
    ('CEP', 'sqlite_autoindex_CEP_1', '1000000 1'),
    ('CIDADE', 'sqlite_autoindex_CIDADE_1', '1000 1');
ANALYZE TAVRO_FIN.sqlite_master;
