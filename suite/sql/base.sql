-- Rows every installation holds, demo or not.

INSERT INTO DUAL (DUMMY) VALUES ('X');

-- Sequences start at 0; the demo data moves them past its own rows.
INSERT INTO TAVRO_FIS.ORA_SEQUENCE (NAME, LAST_VALUE, INCREMENT_BY) VALUES
    ('SQ_SUBSTITUTO_TRIBUTARIO', 0, 1),
    ('SQ_CFOP_ICMSST_SUBSTITUIDO', 0, 1),
    ('SQ_EMPRESA_HIST_BANCARIO_EFD', 0, 1),
    ('SQ_EMPRESA_BENEFICIO_ICMS', 0, 1);

-- The user's wording of raw errors: SQLite's own texts, Oracle's (ORA-nnnnn) and the
-- ones our schema raises in Oracle's words (value too large, invalid number).
INSERT INTO TAVRO.MENSAGEM_ERRO (ORDEM, PADRAO, MENSAGEM) VALUES
    (10, 'UNIQUE constraint failed|ORA-00001',
     'Registro já cadastrado: já existe um registro com esta chave. Verifique o código '
     || 'informado.'),
    (20, 'ORA-02292',
     'Registro não pode ser excluído ou alterado: existem outros cadastros que dependem dele.'),
    (30, 'ORA-02291',
     'Registro não pode ser gravado: o código informado não existe no cadastro relacionado.'),
    (40, 'FOREIGN KEY constraint failed',
     'Operação não permitida: o registro depende de um cadastro inexistente ou é usado '
     || 'por outros cadastros.'),
    (50, 'NOT NULL constraint failed: [A-Za-z0-9_]+\.([A-Za-z0-9_]+)',
     'O campo \1 é obrigatório e não foi informado.'),
    (60, 'ORA-01400: [^"]*"[^"]*"\."[^"]*"\."([^"]*)"',
     'O campo \1 é obrigatório e não foi informado.'),
    (70, 'ORA-12899: value too large for column "[^"]*"\."[^"]*"\."([^"]*)" '
         || '\((?:actual: [0-9]+, )?maximum: ([0-9]+)\)',
     'O valor informado para o campo \1 excede o tamanho máximo de \2 caracteres.'),
    (80, 'ORA-12899',
     'O valor informado excede o tamanho máximo do campo.'),
    (90, 'ORA-01438',
     'O valor numérico informado excede a precisão permitida para o campo.'),
    (100, 'ORA-01722',
     'Número inválido: o campo aceita somente valores numéricos.'),
    (110, 'CHECK constraint failed|ORA-02290',
     'O valor informado não é permitido para o campo.'),
    (120, 'database is locked|ORA-00054',
     'O registro está em uso por outro usuário. Aguarde alguns instantes e tente novamente.'),
    (130, 'ORA-01979',
     'Não foi possível habilitar o acesso ao sistema: senha da role inválida.'),
    (140, 'ORA-03113|ORA-03114|ORA-12541',
     'A conexão com o banco de dados foi perdida. Feche o sistema e entre novamente.'),
    (150, 'no such table|ORA-00942',
     'Tabela ou visão inexistente no banco de dados.');
