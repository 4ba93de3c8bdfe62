-- The suite's packages as routines of the server. A package's variables (current company,
-- session user, pending accounting inconsistencies) live in the session's own memory,
-- PL/Perl's %_SHARED: as in Oracle, a rollback does not undo them and they end with the
-- session. A setting of set_config or a temporary table would be undone by a rollback.
-- Each routine is named schema.package__routine (schema.routine outside a package).

CREATE EXTENSION IF NOT EXISTS plperl;

-- The key of this session's hand-over rows: drawn once per session.
CREATE OR REPLACE FUNCTION TAVRO.TAVRO_SESSION_ID() RETURNS BIGINT
    LANGUAGE plperl STABLE AS $$
    $_SHARED{tavro_session_id} //= spi_exec_query(
        q{SELECT (('x' || SUBSTR(MD5(GEN_RANDOM_UUID()::TEXT), 1, 15))::BIT(60)::BIGINT)::TEXT AS id}
    )->{rows}[0]{id};
    return $_SHARED{tavro_session_id};
$$;

-- TAVRO.PKG_TAVRO ------------------------------------------------------------------------

CREATE OR REPLACE FUNCTION TAVRO.PKG_TAVRO__SET_EMPRESA(empresa NUMERIC) RETURNS VOID
    LANGUAGE plperl AS $$
    $_SHARED{tavro_empresa} = $_[0];
    return;
$$;

CREATE OR REPLACE FUNCTION TAVRO.PKG_TAVRO__GET_EMPRESA() RETURNS NUMERIC
    LANGUAGE plperl STABLE AS $$
    return $_SHARED{tavro_empresa};
$$;

CREATE OR REPLACE FUNCTION TAVRO.PKG_TAVRO__SET_USUARIO(usuario TEXT) RETURNS VOID
    LANGUAGE plperl AS $$
    my $usuario = $_[0];
    $usuario =~ s/^\s+|\s+$//g if defined $usuario;
    $_SHARED{tavro_usuario} = (defined $usuario && $usuario ne '') ? $usuario : undef;
    return;
$$;

CREATE OR REPLACE FUNCTION TAVRO.PKG_TAVRO__GET_USUARIO() RETURNS TEXT
    LANGUAGE plperl STABLE AS $$
    return $_SHARED{tavro_usuario};
$$;

-- The session user's restrictions; null without a user or a row (names compared without case).
CREATE OR REPLACE FUNCTION TAVRO.PKG_TAVRO__GET_NO_INSERT() RETURNS NUMERIC
    LANGUAGE SQL STABLE AS $$
    SELECT NO_INSERT FROM TAVRO.RESTRICAO_USUARIO
     WHERE UPPER(USUARIO) = UPPER(TAVRO.PKG_TAVRO__GET_USUARIO()) $$;
CREATE OR REPLACE FUNCTION TAVRO.PKG_TAVRO__GET_NO_UPDATE() RETURNS NUMERIC
    LANGUAGE SQL STABLE AS $$
    SELECT NO_UPDATE FROM TAVRO.RESTRICAO_USUARIO
     WHERE UPPER(USUARIO) = UPPER(TAVRO.PKG_TAVRO__GET_USUARIO()) $$;
CREATE OR REPLACE FUNCTION TAVRO.PKG_TAVRO__GET_NO_DELETE() RETURNS NUMERIC
    LANGUAGE SQL STABLE AS $$
    SELECT NO_DELETE FROM TAVRO.RESTRICAO_USUARIO
     WHERE UPPER(USUARIO) = UPPER(TAVRO.PKG_TAVRO__GET_USUARIO()) $$;

-- The session's date and number formats are the connection's own (ISO dates, plain
-- numbers): nothing to set.
CREATE OR REPLACE FUNCTION TAVRO.SET_NLS_PARAMETERS() RETURNS VOID
    LANGUAGE plpgsql AS $$ BEGIN END $$;

-- SET ROLE TAVRO_USER IDENTIFIED BY ...: the password arrives bound, never in a statement's
-- text. The role is password-protected when TAVRO.SENHA_ROLE holds its salted digest;
-- without a row any password enables it. Error texts never carry the password.
CREATE TABLE IF NOT EXISTS TAVRO.SENHA_ROLE (
    ROLE VARCHAR(30) NOT NULL PRIMARY KEY,
    SAL BYTEA NOT NULL,
    RESUMO BYTEA NOT NULL
);

CREATE OR REPLACE FUNCTION TAVRO.SET_ROLE(papel TEXT, senha TEXT) RETURNS VOID
    LANGUAGE plpgsql AS $$
DECLARE
    guardada TAVRO.SENHA_ROLE%ROWTYPE;
BEGIN
    IF UPPER(BTRIM(COALESCE(papel, ''))) <> 'TAVRO_USER' THEN
        RAISE EXCEPTION 'ORA-01919: role ''%'' does not exist', UPPER(papel);
    END IF;
    SELECT * INTO guardada FROM TAVRO.SENHA_ROLE WHERE ROLE = 'TAVRO_USER';
    IF FOUND AND (senha IS NULL
                  OR SHA256(guardada.SAL || CONVERT_TO(senha, 'UTF8')) <> guardada.RESUMO) THEN
        RAISE EXCEPTION 'ORA-01979: missing or invalid password for role ''TAVRO_USER''';
    END IF;
END $$;

-- TAVRO.PKG_ERRO --------------------------------------------------------------------------

-- A server error ("text (SQLSTATE nnnnn)" and its detail) told with the Oracle code the
-- wording table knows for its SQLSTATE; other texts as they are.
CREATE OR REPLACE FUNCTION TAVRO.PKG_ERRO__TEXTO_ORACLE(bruta TEXT) RETURNS TEXT
    LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    estado TEXT := SUBSTRING(bruta FROM '\(SQLSTATE ([0-9A-Z]{5})\)');
    texto TEXT := REGEXP_REPLACE(bruta, ' ?\(SQLSTATE [0-9A-Z]{5}\)', '');
    nomes TEXT[];
BEGIN
    CASE estado
    WHEN '23505' THEN
        RETURN 'ORA-00001: unique constraint violated' || E'\n' || texto;
    WHEN '23503' THEN
        IF texto LIKE 'update or delete%' THEN
            RETURN 'ORA-02292: integrity constraint violated - child record found'
                   || E'\n' || texto;
        END IF;
        RETURN 'ORA-02291: integrity constraint violated - parent key not found' || E'\n' || texto;
    WHEN '23502' THEN
        nomes := REGEXP_MATCH(texto, 'column "([^"]*)" of relation "([^"]*)"');
        IF nomes IS NOT NULL THEN
            RETURN 'ORA-01400: cannot insert NULL into ("TAVRO"."' || UPPER(nomes[2]) || '"."'
                   || UPPER(nomes[1]) || '")';
        END IF;
        RETURN 'ORA-01400: cannot insert NULL' || E'\n' || texto;
    WHEN '22001' THEN
        RETURN 'ORA-12899: value too large for column' || E'\n' || texto;
    WHEN '22003' THEN
        RETURN 'ORA-01438: value larger than specified precision allowed for this column'
               || E'\n' || texto;
    WHEN '22P02' THEN
        RETURN 'ORA-01722: invalid number' || E'\n' || texto;
    WHEN '23514' THEN
        RETURN 'ORA-02290: check constraint violated' || E'\n' || texto;
    WHEN '55P03' THEN
        RETURN 'ORA-00054: resource busy' || E'\n' || texto;
    WHEN '42P01' THEN
        RETURN 'ORA-00942: table or view does not exist' || E'\n' || texto;
    ELSE
        RETURN texto;
    END CASE;
END $$;

-- MENSAGEM_ERRO(raw): the user's wording of a raw database error: the first pattern of
-- TAVRO.MENSAGEM_ERRO (in ORDEM) found in it, \1 to \9 replaced by its groups; else the
-- text a suite routine raised as ORA-20nnn; else the raw text.
CREATE OR REPLACE FUNCTION TAVRO.PKG_ERRO__MENSAGEM_ERRO(bruta TEXT) RETURNS TEXT
    LANGUAGE plpgsql STABLE AS $$
DECLARE
    texto TEXT := TAVRO.PKG_ERRO__TEXTO_ORACLE(bruta);
    regra RECORD;
    grupos TEXT[];
    redacao TEXT;
BEGIN
    IF bruta IS NULL THEN
        RETURN NULL;
    END IF;
    FOR regra IN SELECT PADRAO, MENSAGEM FROM TAVRO.MENSAGEM_ERRO ORDER BY ORDEM LOOP
        BEGIN
            grupos := REGEXP_MATCH(texto, regra.PADRAO);
        EXCEPTION WHEN invalid_regular_expression THEN
            CONTINUE;
        END;
        IF grupos IS NOT NULL THEN
            redacao := regra.MENSAGEM;
            FOR i IN 1 .. 9 LOOP
                redacao := REPLACE(redacao, '\' || i, COALESCE(grupos[i], ''));
            END LOOP;
            RETURN redacao;
        END IF;
    END LOOP;
    grupos := REGEXP_MATCH(texto, 'ORA-20[0-9]{3}: *(.*)$');
    IF grupos IS NOT NULL THEN
        RETURN BTRIM(REGEXP_REPLACE(grupos[1], '\s*ORA-[0-9]{5}.*$', ''));
    END IF;
    RETURN bruta;
END $$;

-- TAVRO_FIS.PKG_CONTA_CONTABIL --------------------------------------------------------------

-- POSSUI_FILHOS(account): how many accounts name it as their parent (0 for a last level).
-- The key is read by position: in an SQL function a column of the same name (CONTA, the
-- account's number) wins over a parameter's name.
CREATE OR REPLACE FUNCTION TAVRO_FIS.PKG_CONTA_CONTABIL__POSSUI_FILHOS(chave NUMERIC)
    RETURNS NUMERIC LANGUAGE SQL STABLE AS $$
    SELECT COUNT(*) FROM TAVRO_FIS.CONTA_CONTABIL WHERE CODIGO_CONTA_CONTABIL_PAI = $1 $$;

-- TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL -----------------------------------------------------

-- ADICIONA: what the accounting checks call when they find a problem; kept in the session
-- until ZERA_INCONSISTENCIA. A null date is the server's now.
CREATE OR REPLACE FUNCTION TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL__ADICIONA(
    codigo_empresa NUMERIC, data TIMESTAMP(0), chave NUMERIC, especie TEXT, documento TEXT,
    descricao_erro TEXT) RETURNS VOID LANGUAGE plperl AS $$
    my @item = @_;
    $item[1] //= spi_exec_query(q{SELECT LOCALTIMESTAMP(0)::TEXT AS agora})->{rows}[0]{agora};
    push @{$_SHARED{tavro_inconsistencias}}, \@item;
    return;
$$;

-- The pending list, in the order added.
CREATE OR REPLACE FUNCTION TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL__PENDENTES()
    RETURNS TABLE (CODIGO_EMPRESA NUMERIC, DATA TIMESTAMP(0), CHAVE NUMERIC, ESPECIE TEXT,
                   DOCUMENTO TEXT, DESCRICAO_ERRO TEXT)
    LANGUAGE plperl STABLE AS $$
    for my $item (@{$_SHARED{tavro_inconsistencias} // []}) {
        return_next({codigo_empresa => $item->[0], data => $item->[1], chave => $item->[2],
                     especie => $item->[3], documento => $item->[4],
                     descricao_erro => $item->[5]});
    }
    return undef;
$$;

-- GRAVA_INCONSISTENCIA: stores the pending list for the report; the list stays.
CREATE OR REPLACE FUNCTION TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL__GRAVA_INCONSISTENCIA()
    RETURNS VOID LANGUAGE SQL AS $$
    INSERT INTO TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO
        (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO)
    SELECT * FROM TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL__PENDENTES() $$;

CREATE OR REPLACE FUNCTION TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL__ZERA_INCONSISTENCIA()
    RETURNS VOID LANGUAGE plperl AS $$
    $_SHARED{tavro_inconsistencias} = [];
    return;
$$;

-- VERIFICA_INCONSISTENCIA: what an accounting operation runs last. With inconsistencies
-- pending it fails with the CTB_ONLINE marker the error window recognises; else gives 0.
CREATE OR REPLACE FUNCTION TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL__VERIFICA_INCONSISTENCIA()
    RETURNS NUMERIC LANGUAGE plpgsql STABLE AS $$
DECLARE
    pendentes INTEGER;
BEGIN
    SELECT COUNT(*) INTO pendentes FROM TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL__PENDENTES();
    IF pendentes > 0 THEN
        RAISE EXCEPTION 'ORA-20100: CTB_ONLINE - Contabilização com % inconsistência(s). '
                        'Verifique o relatório.', pendentes;
    END IF;
    RETURN 0;
END $$;
