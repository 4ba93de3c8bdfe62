-- Demonstration data: a meat packer of Mato Grosso do Sul with two branches, a farm
-- group of Goiás with one branch, a retailer of São Paulo and a rural producer of Mato
-- Grosso, with the reference tables their windows look up. Taxpayer and state
-- registration numbers carry valid check digits. Dates are ISO text.

-- General --------------------------------------------------------------------------------

INSERT INTO TAVRO.CONFIG_TAVRO (ID_CONFIG, NOME_INSTALACAO, PLANO_CONTAS_UNIFICADO,
    UTILIZA_FUNDERSUL, VALIDAR_CNPJ_CPF, VALIDAR_INSCRICAO_ESTADUAL, DATA_VIGENCIA_BLOCO_K,
    URL_BASE_WEBSERVICE_FISCAL)
VALUES (1, 'Tavro - Base de Demonstração', 1, 1, 1, 1, '2017-01-01 00:00:00',
    'http://127.0.0.1:8089');

INSERT INTO TAVRO.RESTRICAO_USUARIO (USUARIO, NO_INSERT, NO_UPDATE, NO_DELETE) VALUES
    ('ADMIN', 0, 0, 0),
    ('CONSULTA', 1, 1, 1),
    ('ESTAGIARIO', 0, 0, 1),
    ('FISCAL', 1, 0, 1);

-- Materials ------------------------------------------------------------------------------

INSERT INTO TAVRO_MAT.ESTADO (UF, NOME, CODIGO_IBGE) VALUES
    ('AC', 'Acre', 12), ('AL', 'Alagoas', 27), ('AP', 'Amapá', 16),
    ('AM', 'Amazonas', 13), ('BA', 'Bahia', 29), ('CE', 'Ceará', 23),
    ('DF', 'Distrito Federal', 53), ('ES', 'Espírito Santo', 32), ('GO', 'Goiás', 52),
    ('MA', 'Maranhão', 21), ('MT', 'Mato Grosso', 51), ('MS', 'Mato Grosso do Sul', 50),
    ('MG', 'Minas Gerais', 31), ('PA', 'Pará', 15), ('PB', 'Paraíba', 25),
    ('PR', 'Paraná', 41), ('PE', 'Pernambuco', 26), ('PI', 'Piauí', 22),
    ('RJ', 'Rio de Janeiro', 33), ('RN', 'Rio Grande do Norte', 24),
    ('RS', 'Rio Grande do Sul', 43), ('RO', 'Rondônia', 11), ('RR', 'Roraima', 14),
    ('SC', 'Santa Catarina', 42), ('SP', 'São Paulo', 35), ('SE', 'Sergipe', 28),
    ('TO', 'Tocantins', 17);

-- Entry natures carry whole CFOP codes: the substituted-CFOP list stores the code
-- truncated and joins back on it.
INSERT INTO TAVRO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, OPERACAO) VALUES
    (1101, 'Compra para industrialização', 'E'),
    (1102, 'Compra para comercialização', 'E'),
    (1201, 'Devolução de venda de produção do estabelecimento', 'E'),
    (1403, 'Compra para comercialização em operação com mercadoria sujeita a ST', 'E'),
    (1411, 'Devolução de venda de mercadoria adquirida sujeita a ST', 'E'),
    (1556, 'Compra de material para uso ou consumo', 'E'),
    (2101, 'Compra para industrialização - outro estado', 'E'),
    (2102, 'Compra para comercialização - outro estado', 'E'),
    (2403, 'Compra para comercialização sujeita a ST - outro estado', 'E'),
    (5101, 'Venda de produção do estabelecimento', 'S'),
    (5101.001, 'Venda de produção - carne bovina resfriada', 'S'),
    (5101.002, 'Venda de produção - miúdos e subprodutos', 'S'),
    (5102, 'Venda de mercadoria adquirida de terceiros', 'S'),
    (5405, 'Venda de mercadoria sujeita a ST, na condição de substituído', 'S'),
    (5949, 'Outra saída de mercadoria não especificada', 'S'),
    (6101, 'Venda de produção do estabelecimento - outro estado', 'S'),
    (6102, 'Venda de mercadoria adquirida - outro estado', 'S'),
    (7101, 'Venda de produção do estabelecimento - exportação', 'S');

INSERT INTO TAVRO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, NOME_FANTASIA, CGC,
    CIDADE, UF, ATIVO) VALUES
    (1, 'Fundo de Desenvolvimento do Sistema Rodoviário de MS', 'FUNDERSUL',
     '01503022000137', 'Campo Grande', 'MS', 1),
    (2, 'Transportadora Rota do Oeste Ltda', 'Rota do Oeste', '10293847000165',
     'Campo Grande', 'MS', 1),
    (3, 'Embalagens Guaicurus Ltda', 'Guaicurus Embalagens', '11827364000166',
     'Dourados', 'MS', 1),
    (4, 'Agropecuária Boa Vista S.A.', 'Fazenda Boa Vista', '12938475000102',
     'Sorriso', 'MT', 1),
    (5, 'Casa do Criador Produtos Agropecuários Ltda', 'Casa do Criador',
     '13049586000120', 'Rio Verde', 'GO', 1),
    (6, 'Sal Mineral Pantaneiro Ltda', 'Pantaneiro', '14150697000191',
     'Três Lagoas', 'MS', 1),
    (7, 'Posto Estrela do Sul Ltda', 'Posto Estrela', '15261708000173',
     'Campo Grande', 'MS', 0),
    (8, 'Cooperativa Agroindustrial dos Produtores do Cerrado', 'Coopercerrado',
     '16372819000110', 'Anápolis', 'GO', 1);

-- Finance --------------------------------------------------------------------------------

INSERT INTO TAVRO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES
    (1, 'Banco do Brasil S.A.'),
    (33, 'Banco Santander (Brasil) S.A.'),
    (77, 'Banco Inter S.A.'),
    (104, 'Caixa Econômica Federal'),
    (237, 'Banco Bradesco S.A.'),
    (341, 'Itaú Unibanco S.A.'),
    (748, 'Banco Cooperativo Sicredi S.A.'),
    (756, 'Banco Cooperativo do Brasil S.A. - Sicoob');

INSERT INTO TAVRO_FIN.ESPECIE_MOVIMENTO (CODIGO_ESPECIE_MOVIMENTO, DESCRICAO, TIPO) VALUES
    (1, 'Crédito em conta', 'C'),
    (2, 'Débito em conta', 'D'),
    (3, 'Transferência recebida', 'C'),
    (4, 'Transferência enviada', 'D');

INSERT INTO TAVRO_FIS.HISTORICO (CODIGO_HISTORICO, DESCRICAO) VALUES
    (1, 'Vlr. recebido ref. duplicata'),
    (2, 'Vlr. pago ref. título'),
    (3, 'Vlr. ref. depósito'),
    (4, 'Vlr. ref. tarifa bancária'),
    (5, 'Vlr. ref. aplicação financeira'),
    (6, 'Vlr. ref. transferência entre contas');

INSERT INTO TAVRO_FIN.HISTORICO_BANCARIO (CODIGO_HISTORICO_BANCARIO, DESCRICAO,
    CODIGO_ESPECIE_MOVIMENTO, CODIGO_HISTORICO) VALUES
    (1, 'Recebimento de duplicata', 1, 1),
    (2, 'Pagamento a fornecedor', 2, 2),
    (3, 'Depósito em dinheiro', 1, 3),
    (4, 'Tarifa bancária', 2, 4),
    (5, 'Resgate de aplicação financeira', 1, 5),
    (6, 'Aplicação financeira', 2, 5),
    (7, 'Recebimento via PIX', 1, 1),
    (8, 'Transferência entre contas - entrada', 3, 6),
    (9, 'Transferência entre contas - saída', 4, 6),
    (10, 'Juros sobre saldo devedor', 2, NULL),
    (11, 'Estorno de lançamento a crédito', 1, NULL);

INSERT INTO TAVRO_FIN.INDICE (CODIGO_INDICE, DESCRICAO, SIGLA) VALUES
    (1, 'Real', 'R$'),
    (2, 'Dólar Americano', 'US$'),
    (3, 'Euro', 'EUR'),
    (4, 'IGP-M', 'IGPM'),
    (5, 'IPCA', 'IPCA'),
    (6, 'Arroba do Boi Gordo', '@');

INSERT INTO TAVRO_FIN.TIPO_BAIXA (CODIGO_TIPO_BAIXA, DESCRICAO) VALUES
    (1, 'Pagamento normal'),
    (2, 'Devolução de mercadoria'),
    (3, 'Cancelamento de título'),
    (4, 'Renegociação'),
    (5, 'Perda - crédito incobrável'),
    (6, 'Compensação de créditos');

INSERT INTO TAVRO_FIN.ESPECIE_TITULO (SEQUENCIAL_ESPECIE_TITULO, CODIGO_ESPECIE,
    DESCRICAO) VALUES
    (1, 'DP', 'Duplicata'),
    (2, 'NF', 'Nota Fiscal'),
    (3, 'BOL', 'Boleto Bancário'),
    (4, 'FUN', 'Guia Fundersul'),
    (5, 'GAR', 'Guia de Arrecadação Estadual'),
    (6, 'CH', 'Cheque');

INSERT INTO TAVRO_FIN.NATUREZA_PEFIN (CODIGO, DESCRICAO) VALUES
    ('AD', 'Adiantamento a depositante'),
    ('AL', 'Aluguel'),
    ('CC', 'Cartão de crédito'),
    ('CH', 'Cheque'),
    ('CO', 'Consórcio'),
    ('CT', 'Contrato'),
    ('DP', 'Duplicata'),
    ('FI', 'Financiamento'),
    ('NF', 'Nota fiscal'),
    ('OO', 'Outras operações');

INSERT INTO TAVRO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF) VALUES
    (5002704, 'Campo Grande', 'MS'),
    (5003702, 'Dourados', 'MS'),
    (5008305, 'Três Lagoas', 'MS'),
    (5218805, 'Rio Verde', 'GO'),
    (5201108, 'Anápolis', 'GO'),
    (5208707, 'Goiânia', 'GO'),
    (3550308, 'São Paulo', 'SP'),
    (5103403, 'Cuiabá', 'MT'),
    (5107925, 'Sorriso', 'MT'),
    (4106902, 'Curitiba', 'PR');

INSERT INTO TAVRO_FIN.CEP (CEP, LOGRADOURO, BAIRRO, CODIGO_CIDADE) VALUES
    ('79002-000', 'Avenida Afonso Pena', 'Centro', 5002704),
    ('79002-070', 'Rua Quatorze de Julho', 'Centro', 5002704),
    ('79108-560', 'Avenida Gury Marques', 'Universitário', 5002704),
    ('79826-110', 'Rua Hayel Bon Faker', 'Jardim Água Boa', 5003702),
    ('79601-001', 'Avenida Antônio Trajano dos Santos', 'Centro', 5008305),
    ('75901-010', 'Rua Costa Gomes', 'Centro', 5218805),
    ('75020-010', 'Avenida Brasil Sul', 'Centro', 5201108),
    ('74003-010', 'Avenida Goiás', 'Setor Central', 5208707),
    ('01310-100', 'Avenida Paulista', 'Bela Vista', 3550308),
    ('78005-000', 'Avenida Getúlio Vargas', 'Centro Norte', 5103403),
    ('78890-000', NULL, NULL, 5107925),
    ('80010-000', 'Rua XV de Novembro', 'Centro', 4106902);

-- Management -----------------------------------------------------------------------------

-- Under the unified chart the code of a commitment is an account number: 1102001 and
-- 1102002 are last-level accounts, 1102 has children, 900001 has no account.
INSERT INTO TAVRO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, ATIVO, TIPO_EMPENHO_FINANCEIRO)
VALUES
    (1102001, 'Clientes Nacionais - Faturamento', 1, 1),
    (1102002, 'Clientes - Cartões de Crédito', 1, 1),
    (1102, 'Clientes (conta sintética)', 1, 1),
    (1102009, 'Clientes - Convênios', 0, 1),
    (2101001, 'Fornecedores Nacionais', 1, 0),
    (900001, 'Vendas a prazo - crediário', 1, 1);

INSERT INTO TAVRO_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) VALUES
    (1, 'Administração Geral', 1),
    (2, 'Abate Bovino', 1),
    (3, 'Desossa', 1),
    (4, 'Graxaria', 1),
    (5, 'Expedição e Logística', 1),
    (6, 'Frota Própria', 0),
    (10, 'Lavoura de Soja', 1),
    (11, 'Pecuária de Corte', 1),
    (12, 'Armazém de Grãos', 1);

-- Fiscal references ----------------------------------------------------------------------

INSERT INTO TAVRO_FIS.PAIS (ID_PAIS, CODIGO_PAIS, DESCRICAO, SIGLA) VALUES
    (1, 1058, 'Brasil', 'BR'),
    (2, 639, 'Argentina', 'AR'),
    (3, 5860, 'Paraguai', 'PY'),
    (4, 8451, 'Uruguai', 'UY'),
    (5, 1589, 'Chile', 'CL'),
    (6, 973, 'Bolívia', 'BO'),
    (7, 2496, 'Estados Unidos', 'US'),
    (8, 1600, 'China', 'CN'),
    (9, 230, 'Alemanha', 'DE'),
    (10, 6076, 'Portugal', 'PT'),
    (11, 3999, 'Japão', 'JP');

INSERT INTO TAVRO_FIS.TIPO_IMPOSTO (CODIGO_TIPO_IMPOSTO, DESCRICAO, SIGLA) VALUES
    (1, 'ICMS próprio', 'ICMS'),
    (2, 'ICMS substituição tributária', 'ICMSST'),
    (3, 'IPI', 'IPI'),
    (4, 'PIS', 'PIS'),
    (5, 'COFINS', 'COFINS'),
    (6, 'ISS', 'ISS'),
    (7, 'ISS retido na fonte', 'ISSRET'),
    (8, 'IRRF', 'IRRF'),
    (9, 'INSS', 'INSS'),
    (10, 'CSLL', 'CSLL'),
    (11, 'FUNRURAL', 'FUNRURAL'),
    (12, 'Fundersul', 'FUNDERSUL');

INSERT INTO TAVRO_FIS.SITUACAO_TRIBUTARIA (CODIGO_SITUACAO_TRIBUTARIA, DESCRICAO) VALUES
    ('000', 'Tributada integralmente'),
    ('010', 'Tributada e com cobrança do ICMS por substituição tributária'),
    ('020', 'Com redução de base de cálculo'),
    ('030', 'Isenta ou não tributada e com cobrança do ICMS por substituição tributária'),
    ('040', 'Isenta'),
    ('041', 'Não tributada'),
    ('050', 'Suspensão'),
    ('051', 'Diferimento'),
    ('060', 'ICMS cobrado anteriormente por substituição tributária'),
    ('070', 'Com redução de base de cálculo e cobrança do ICMS por substituição tributária'),
    ('090', 'Outras');

INSERT INTO TAVRO_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, CODIGO_SUBITEM,
    DESCRICAO_FUNDAMENTACAO_LEGAL) VALUES
    (1, '002.01', 'Fundersul - contribuição incidente nas saídas de gado bovino'),
    (2, '003.05', 'Crédito outorgado de ICMS nas saídas de carne bovina resfriada'),
    (3, '004.02', 'Diferimento do ICMS nas saídas internas de gado destinado ao abate'),
    (4, '009.01', 'Estorno de crédito de ICMS - bens do ativo imobilizado');

INSERT INTO TAVRO_FIS.AJUSTE_PIS_COFINS (CODIGO_AJUSTE, DESCRICAO) VALUES
    (1, 'Ajuste oriundo de ação judicial'),
    (2, 'Ajuste oriundo de processo administrativo'),
    (3, 'Ajuste oriundo da legislação tributária'),
    (4, 'Ajuste oriundo especificamente do RTT'),
    (5, 'Ajuste oriundo de outras situações'),
    (6, 'Estorno');

INSERT INTO TAVRO_FIS.TIPO_CREDITO_PIS_COFINS (CODIGO_CREDITO, DESCRICAO) VALUES
    (101, 'Crédito vinculado à receita tributada no mercado interno - alíquota básica'),
    (102, 'Crédito vinculado à receita tributada no mercado interno - alíquotas diferenciadas'),
    (104, 'Crédito vinculado à receita tributada no mercado interno - estoque de abertura'),
    (106, 'Crédito vinculado à receita tributada no mercado interno - presumido da agroindústria'),
    (107, 'Crédito vinculado à receita tributada no mercado interno - outros créditos presumidos'),
    (199, 'Crédito vinculado à receita tributada no mercado interno - outros'),
    (206, 'Crédito vinculado à receita não tributada no mercado interno - crédito presumido'),
    (306, 'Crédito vinculado à receita de exportação - presumido da agroindústria');

-- Companies ------------------------------------------------------------------------------
-- The eight payment and receipt account columns hold account numbers (CONTA), as the
-- payment dialog stores them; every other account column holds the account's key.

-- 1: head of the meat packer; complete.
INSERT INTO TAVRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, NOME_FANTASIA, SIGLA, ENDERECO,
    NUMERO, BAIRRO, CIDADE, UF, CEP, ID_PAIS, FONE, FAX, E_MAIL, HOME_PAGE, TIPO_PESSOA, CGC,
    INSCRICAO_ESTADUAL, INSCRICAO_MUNICIPAL, CODIGO_EAN, DIRETOR, DATA_REGISTRO,
    NUMERO_REGISTRO, ATIVIDADE_ECONOMICA, NATUREZA_ESTABELECIMENTO, QUANTIDADE_PROPRIETARIOS,
    QUANTIDADE_FAMILIARES, RAMO_ATIVIDADE, REGIME_TRIBUTARIO,
    CODIGO_MULTA, CODIGO_MORA_DIARIA, CODIGO_DESCONTO, CODIGO_ABATIMENTO, CODIGO_DESPESA, TAXA,
    CODIGO_HISTORICO, CODIGO_HISTORICO_RECEBIMENTO, CODIGO_INDICE, UTILIZA_REPRESENTANTE,
    PERCENTUAL_ISS, CODIGO_BANCO, AGENCIA, CONTA_CORRENTE, INDICE_PRECO_PRAZO,
    PAGAMENTO_ACRESCIMO1, PAGAMENTO_ACRESCIMO2, PAGAMENTO_DESCONTO1, PAGAMENTO_DESCONTO2,
    RECEBIMENTO_ACRESCIMO1,
    RECEBIMENTO_ACRESCIMO2, RECEBIMENTO_DESCONTO1, RECEBIMENTO_DESCONTO2,
    PARTICIPA_CREDITO_COBRANCA, NUMERO_ASSOCIADO_CISP, PERIODICIDADE_REMESSA_SERASA,
    PUBLICACAO_CONCILIA_SERASA, DIAS_CONCILIA_SERASA, NATUREZA_OPERACAO_PEFIN,
    PARAMETROS_CARGA, CAE, PORTARIA_CAT, ANO_PORTARIA_CAT, SIF,
    CODIGO_NATUREZA_FATURA, CODIGO_TIPO_BAIXA_DEVOLUCAO, EMPENHO_FATURA,
    NATUREZA_DENTRO_ESTADO, NATUREZA_FORA_ESTADO, NATUREZA_EXPORTACAO,
    LIMITE_COMPRA_SIMPLES, PERMITIR_DIRETA_ESTOQUE,
    INSS, PIS, IRRF, CONFINS, ICMS, FUNRURAL, CODIGO_FGTS, CNAE,
    INCIDE_IPI, INCIDE_ISS, DEDUZ_ICMS_PIS, DEDUZ_ICMS_COFINS, DEDUZ_FECP_BASE_PIS,
    DEDUZ_FECP_BASE_COFINS, INCLUIR_FRETE_CIF_REG_SAIDA, EMPRESA_GRANDE_PORTE,
    VERSAO_FRONT_END, VERSAO_PREF, ESCRITA_CONTABIL_REGULAR, TIPO_CONTRIBUINTE, DATA_SEFAZ,
    VISUALIZA_DADOS_PROSOFT, CODIGO_TIPO_IMPOSTO_ISS, CODIGO_TIPO_IMPOSTO_ISS_RETIDO,
    ALIQUOTA_FUNDERSUL, GERAR_TITULO_PAGAR_FUNDERSUL, EMPRESA_LOCAL_FUNDERSUL,
    ESPECIE_FUNDERSUL, FORNECEDOR_FUNDERSUL, CONTA_CONTABIL_FUNDERSUL, OBJETO_CUSTO_FUNDERSUL,
    ID_HISTORICO_ICMS, INCIDENCIA_TRIB_PIS_COFINS, UTILIZA_METODO_AJUS_PRESUMIDO,
    METODO_AJUS_ALIQUOTA_PIS_A, METODO_AJUS_ALIQUOTA_COFINS_A, METODO_AJUS_ALIQUOTA_PIS_B,
    METODO_AJUS_ALIQUOTA_COFINS_B, METODO_AJUS_ALIQUOTA_PIS_C, METODO_AJUS_ALIQUOTA_COFINS_C,
    METODO_AJUS_LANC_AUTOMATICO, METODO_AJUS_TIPO_CREDITO, METODO_AJUS_CODIGO_AJUSTE,
    METODO_AJUS_MOTIVO_MI, METODO_AJUS_MOTIVO_EX, METODO_AJUST_ALIQ_PIS_AUT,
    METODO_AJUST_ALIQ_COFINS_AUT, PERFIL_EFD, FORMA_ESCRITURACAO_SPED,
    GERA_BLOCO_1010_EFD_FISCAL, GERA_BLOCO_1400, DATA_VIGENCIA_BLOCO_K, GERAR_REGISTRO_1601,
    MOV_MANUAIS_1601, MOV_RECEBER_1601, MOV_CONTRA_PARTIDA_1601, MOV_EXTRATO_1601,
    GERAR_REGISTRO_C197, CONS_DIF_ALIQUOTA_C197, GERAR_REGISTRO_D197, CONS_DIF_ALIQUOTA_D197,
    GERA_AJUSTE_DIFAL_E110, GERA_OUTROS_CRED_DIFAL_E110, OUTROS_CREDITOS_DIFAL,
    GERA_OUTROS_DEB_DIFAL_E110, GERA_EXTRA_APURACAO_DIFAL_E110, GERA_REGISTRO_E116_DIFAL,
    GERA_REGISTRO_C197_PCAT66, GERA_REGISTRO_D197_PCAT66, EXIGE_BENEFICIO_FISCAL_ICMS,
    SMTP, PORTA, POP3, UTILIZA_AUTENTICACAO_SERVIDOR, POSSUI_CONEXAO_SEGURA_SSL,
    POSSUI_CONEXAO_SEGURA_TLS, E_MAIL_COMPRADOR, GRAVAR_SENHA_AUTENTICACAO, EMAIL_FINANCEIRO,
    GRAVAR_SENHA_FINANC, MAIL_FATURAMENTO_SAIDA, GRAVAR_SENHA_FATURAMENTO, EMAIL_PDV,
    GRAVAR_SENHA_PDV, PROXY, PORTA_INTERNET, HOST, UTILIZA_PROXY, USUARIO_SINTEGRA,
    SEQUENCIAL_AGENCIA, CATEGORIA_EMPREGADOR, CODIGO_SAT, DATA_FUNCIONAMENTO, JUCESP,
    SECRETARIO, DOCUMENTO_DIRETOR, TOTAL_PAGINA_LIVRO_DIARIO, CODIGO_OBJETO_CUSTO)
VALUES (1, 'Frigorífico Pantanal S.A.', 'Frigopan', 'FPAN', 'Avenida Afonso Pena',
    '4500', 'Centro', 'Campo Grande', 'MS', '79002-000', 1, '(67) 3321-4500',
    '(67) 3321-4501', 'contato@frigopan.com.br', 'www.frigopan.com.br', 'J',
    '03456781000111', '283417269', '1245780', '7891234', 'Carlos Eduardo Nogueira',
    '1998-03-12 00:00:00', '54300012345', 'Abate de reses, exceto suínos', 'Matriz', 3, 0,
    'FRIG', 3,
    40, 38, 52, 53, 54, 0.33,
    2, 1, 1, 1,
    2.00, 1, '2914-2', '45021-7', 1.50,
    4201001, 4201002, 3201002, 3201004,
    3201001,
    3201003, 4201003, 4201004,
    1, '00871', 'M',
    2, 10, 'NF',
    '18', '1011-2/01', '51/2000', 2000, '1940',
    5101.001, 2, 1102001,
    5101.001, 6101, 7101,
    5000.00, 0,
    20, 21, 23, 22, 24, 25, '115', '1011201',
    0, 0, 1, 1, 0,
    0, 1, 1,
    '0401', '0210', 'S', '1', '1998-04-01 00:00:00',
    0, 6, 7,
    0.5, 1, 1,
    4, 1, 26, 2,
    1, 1, 1,
    0.99, 4.56, 0.5775,
    2.66, 0.825, 3.8,
    1, 106, 3,
    'Crédito presumido da agroindústria - mercado interno',
    'Crédito presumido da agroindústria - exportação', 0.99,
    4.56, 'A', 'G',
    1, 0, '2017-01-01 00:00:00', 1,
    1, 1, 0, 1,
    1, 'I', 0, NULL,
    1, 1, 'D',
    0, 1, 1,
    0, 0, 1,
    'smtp.frigopan.com.br', 587, 995, 1, 0,
    1, 'compras@frigopan.com.br', 1, 'financeiro@frigopan.com.br',
    1, 'nfe@frigopan.com.br', 1, 'lojadefabrica@frigopan.com.br',
    0, 'proxy.frigopan.local', 3128, 'frigopan.com.br', 1, 'frigopan.sintegra',
    1, 1, '2', '1998-05-04 00:00:00', NULL,
    'Marina Alves Rezende', '41820573923', 500, 1);

-- 2 and 3: branches of 1, on the head's chart of accounts.
INSERT INTO TAVRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, NOME_FANTASIA, SIGLA, ENDERECO,
    NUMERO, BAIRRO, CIDADE, UF, CEP, ID_PAIS, FONE, E_MAIL, TIPO_PESSOA, CGC,
    INSCRICAO_ESTADUAL, RAMO_ATIVIDADE, REGIME_TRIBUTARIO, NATUREZA_ESTABELECIMENTO,
    ESTABELECIMENTO_ORIGEM, CODIGO_MULTA, CODIGO_MORA_DIARIA, CODIGO_DESCONTO,
    CODIGO_ABATIMENTO, CODIGO_DESPESA, TAXA, CODIGO_HISTORICO, CODIGO_HISTORICO_RECEBIMENTO,
    CODIGO_INDICE, CODIGO_BANCO, AGENCIA, CONTA_CORRENTE, PARTICIPA_CREDITO_COBRANCA,
    PERIODICIDADE_REMESSA_SERASA, PUBLICACAO_CONCILIA_SERASA, DIAS_CONCILIA_SERASA,
    NATUREZA_OPERACAO_PEFIN, SIF, CODIGO_NATUREZA_FATURA, NATUREZA_DENTRO_ESTADO,
    NATUREZA_FORA_ESTADO, INSS, PIS, IRRF, CONFINS, ICMS, FUNRURAL, CNAE,
    INCIDENCIA_TRIB_PIS_COFINS, PERFIL_EFD, FORMA_ESCRITURACAO_SPED, GERA_BLOCO_1010_EFD_FISCAL,
    DATA_VIGENCIA_BLOCO_K, GERA_REGISTRO_E116_DIFAL, OUTROS_CREDITOS_DIFAL,
    GRAVAR_SENHA_AUTENTICACAO, GRAVAR_SENHA_FINANC, GRAVAR_SENHA_FATURAMENTO,
    GRAVAR_SENHA_PDV, UTILIZA_PROXY, TIPO_CONTRIBUINTE, ESCRITA_CONTABIL_REGULAR)
VALUES
    (2, 'Frigorífico Pantanal S.A. - Filial Dourados', 'Frigopan Dourados', 'FPDO',
     'Rua Hayel Bon Faker', '2800', 'Jardim Água Boa', 'Dourados', 'MS', '79826-110', 1,
     '(67) 3422-7100', 'dourados@frigopan.com.br', 'J', '03456781000200', '284150932',
     'FRIG', 3, 'Filial', 'Campo Grande', 40, 38, 52, 53, 54, 0.33, 2, 1, 1, 1, '0563-1',
     '10233-5', 1, 'M', 2, 10, 'NF', '2012', 5101.001, 5101.001, 6101, 20, 21, 23, 22, 24,
     25, '1011201', 1, 'A', 'G', 1, '2017-01-01 00:00:00', 1, 'D', 1, 1, 1, 0, 0, '1', 'S'),
    (3, 'Frigorífico Pantanal S.A. - Filial Três Lagoas', 'Frigopan Três Lagoas', 'FPTL',
     'Avenida Antônio Trajano dos Santos', '1750', 'Centro', 'Três Lagoas', 'MS',
     '79601-001', 1, '(67) 3521-3300', 'treslagoas@frigopan.com.br', 'J', '03456781000383',
     '285338714', 'FRIG', 3, 'Filial', 'Campo Grande', 40, 38, 52, 53, 54, 0.33, 2, 1, 1, 1,
     '0871-1', '20418-2', 1, 'M', 2, 10, 'NF', '3250', 5101.001, 5101.001, 6101, 20, 21, 23,
     22, 24, 25, '1011201', 1, 'A', 'G', 1, '2017-01-01 00:00:00', 1, 'D', 1, 1, 1, 0, 0,
     '1', 'S');

-- 10: head of the farm group of Goiás, with its own chart; 11: its branch.
INSERT INTO TAVRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, NOME_FANTASIA, SIGLA, ENDERECO,
    NUMERO, BAIRRO, CIDADE, UF, CEP, ID_PAIS, FONE, FAX, E_MAIL, HOME_PAGE, TIPO_PESSOA, CGC,
    INSCRICAO_ESTADUAL, INSCRICAO_MUNICIPAL, DIRETOR, DATA_REGISTRO, NUMERO_REGISTRO,
    ATIVIDADE_ECONOMICA, NATUREZA_ESTABELECIMENTO, QUANTIDADE_PROPRIETARIOS,
    QUANTIDADE_FAMILIARES, RAMO_ATIVIDADE, REGIME_TRIBUTARIO,
    CODIGO_MULTA, CODIGO_MORA_DIARIA, CODIGO_DESCONTO, CODIGO_ABATIMENTO, CODIGO_DESPESA, TAXA,
    CODIGO_HISTORICO, CODIGO_HISTORICO_RECEBIMENTO, CODIGO_INDICE, UTILIZA_REPRESENTANTE,
    PERCENTUAL_ISS, CODIGO_BANCO, AGENCIA, CONTA_CORRENTE, INDICE_PRECO_PRAZO,
    PAGAMENTO_ACRESCIMO1, RECEBIMENTO_ACRESCIMO1, PARTICIPA_CREDITO_COBRANCA,
    PERIODICIDADE_REMESSA_SERASA, PUBLICACAO_CONCILIA_SERASA, DIAS_CONCILIA_SERASA,
    NATUREZA_OPERACAO_PEFIN, PARAMETROS_CARGA, CAE, CODIGO_NATUREZA_FATURA,
    CODIGO_TIPO_BAIXA_DEVOLUCAO, NATUREZA_DENTRO_ESTADO, NATUREZA_FORA_ESTADO,
    NATUREZA_EXPORTACAO, LIMITE_COMPRA_SIMPLES, PERMITIR_DIRETA_ESTOQUE,
    INSS, PIS, IRRF, CONFINS, ICMS, FUNRURAL, CODIGO_FGTS, CNAE,
    INCIDE_IPI, INCIDE_ISS, DEDUZ_ICMS_PIS, DEDUZ_ICMS_COFINS, DEDUZ_FECP_BASE_PIS,
    DEDUZ_FECP_BASE_COFINS, INCLUIR_FRETE_CIF_REG_SAIDA, EMPRESA_GRANDE_PORTE,
    ESCRITA_CONTABIL_REGULAR, TIPO_CONTRIBUINTE, VISUALIZA_DADOS_PROSOFT,
    COD_CONTABIL_CLASSIF_ENTRADA, COD_CONTABIL_CLASSIF_SAIDA, CODIGO_TIPO_IMPOSTO_ISS,
    CODIGO_TIPO_IMPOSTO_ISS_RETIDO, ALIQUOTA_FUNDERSUL, GERAR_TITULO_PAGAR_FUNDERSUL,
    INCIDENCIA_TRIB_PIS_COFINS, CODIGO_AJUSTE_PIS_COFINS, UTILIZA_METODO_AJUS_PRESUMIDO,
    METODO_AJUS_LANC_AUTOMATICO, PERFIL_EFD, FORMA_ESCRITURACAO_SPED,
    GERA_BLOCO_1010_EFD_FISCAL, GERA_BLOCO_1400, DATA_VIGENCIA_BLOCO_K, GERAR_REGISTRO_1601,
    MOV_MANUAIS_1601, MOV_RECEBER_1601, MOV_CONTRA_PARTIDA_1601, MOV_EXTRATO_1601,
    GERAR_REGISTRO_C197, GERAR_REGISTRO_D197, GERA_AJUSTE_DIFAL_E110,
    GERA_OUTROS_CRED_DIFAL_E110, OUTROS_CREDITOS_DIFAL, GERA_OUTROS_DEB_DIFAL_E110,
    GERA_EXTRA_APURACAO_DIFAL_E110, GERA_REGISTRO_E116_DIFAL, GERA_REGISTRO_C197_PCAT66,
    GERA_REGISTRO_D197_PCAT66, COD_AJUSTE_ISENTAS_OUT_PCAT66, COD_AJUSTE_ICMS_ST_PCAT66,
    NUMERO_INSCRICAO_FUNDEPEC, EXIGE_BENEFICIO_FISCAL_ICMS,
    SMTP, PORTA, POP3, UTILIZA_AUTENTICACAO_SERVIDOR, POSSUI_CONEXAO_SEGURA_SSL,
    POSSUI_CONEXAO_SEGURA_TLS, E_MAIL_COMPRADOR, GRAVAR_SENHA_AUTENTICACAO, EMAIL_FINANCEIRO,
    GRAVAR_SENHA_FINANC, MAIL_FATURAMENTO_SAIDA, GRAVAR_SENHA_FATURAMENTO, GRAVAR_SENHA_PDV,
    UTILIZA_PROXY, CODIGO_OBJETO_CUSTO)
VALUES (10, 'Agropecuária Cerrado Goiano Ltda', 'Cerrado Goiano', 'ACGO', 'Rua Costa Gomes',
    '1020', 'Centro', 'Rio Verde', 'GO', '75901-010', 1, '(64) 3621-8800', '(64) 3621-8801',
    'administracao@cerradogoiano.com.br', 'www.cerradogoiano.com.br', 'J', '07182934000130',
    '104827360', '88120', 'Rodrigo Teixeira Campos', '2004-08-20 00:00:00', '52201234567',
    'Cultivo de soja e criação de bovinos para corte', 'Matriz', 2, 4, 'AGRI', 3,
    122, 121, 127, 128, 129, 0.20,
    2, 1, 1, 0,
    3.00, 748, '0714', '88310-4', 1.20,
    4201001, 3201001, 1,
    'S', 1, 15,
    'DP', '32', '0115-6/00', 5101,
    2, 5101, 6101,
    7101, 12000.00, 1,
    111, 112, 114, 113, 115, 116, '115', '0115600',
    0, 0, 1, 1, 0,
    0, 0, 0,
    'S', '1', 1,
    '1.1.03.001', '2.1.02.005', 6,
    7, 0, 0,
    2, 3, 0,
    0, 'B', 'R',
    1, 1, '2017-01-01 00:00:00', 0,
    0, 0, 0, 0,
    0, 1, 0,
    0, 'D', 0,
    0, 1, 1,
    0, 'GO020710', 'GO10090719', '0034127', 1,
    'smtp.cerradogoiano.com.br', 465, 995, 1, 1,
    0, 'compras@cerradogoiano.com.br', 1, 'financeiro@cerradogoiano.com.br',
    1, 'nfe@cerradogoiano.com.br', 1, 0,
    0, 10);

INSERT INTO TAVRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, NOME_FANTASIA, SIGLA, ENDERECO,
    NUMERO, BAIRRO, CIDADE, UF, CEP, ID_PAIS, FONE, E_MAIL, TIPO_PESSOA, CGC,
    INSCRICAO_ESTADUAL, RAMO_ATIVIDADE, REGIME_TRIBUTARIO, NATUREZA_ESTABELECIMENTO,
    ESTABELECIMENTO_ORIGEM, CODIGO_MULTA, CODIGO_MORA_DIARIA, CODIGO_DESCONTO,
    CODIGO_ABATIMENTO, CODIGO_DESPESA, CODIGO_HISTORICO, CODIGO_HISTORICO_RECEBIMENTO,
    CODIGO_INDICE, CODIGO_BANCO, PARTICIPA_CREDITO_COBRANCA, PERIODICIDADE_REMESSA_SERASA,
    PUBLICACAO_CONCILIA_SERASA, DIAS_CONCILIA_SERASA, NATUREZA_OPERACAO_PEFIN,
    INSS, PIS, IRRF, CONFINS, ICMS, FUNRURAL, INCIDENCIA_TRIB_PIS_COFINS, PERFIL_EFD,
    GERA_BLOCO_1010_EFD_FISCAL, DATA_VIGENCIA_BLOCO_K, GERA_REGISTRO_E116_DIFAL,
    OUTROS_CREDITOS_DIFAL, NUMERO_INSCRICAO_FUNDEPEC, GRAVAR_SENHA_AUTENTICACAO,
    GRAVAR_SENHA_FINANC, GRAVAR_SENHA_FATURAMENTO, GRAVAR_SENHA_PDV, UTILIZA_PROXY)
VALUES (11, 'Agropecuária Cerrado Goiano Ltda - Armazém Anápolis', 'Cerrado Goiano Anápolis',
    'ACAN', 'Avenida Brasil Sul', '3500', 'Centro', 'Anápolis', 'GO', '75020-010', 1,
    '(62) 3311-2040', 'anapolis@cerradogoiano.com.br', 'J', '07182934000211', '105931829',
    'AGRI', 3, 'Filial', 'Rio Verde', 122, 121, 127, 128, 129, 2, 1, 1, 748, 1, 'S', 1, 15,
    'DP', 111, 112, 114, 113, 115, 116, 1, 'B', 1, '2017-01-01 00:00:00', 1, 'D',
    '0034128', 1, 1, 1, 0, 0);

-- 20: a retailer that sells through the point of sale; 30: a rural producer (CPF).
INSERT INTO TAVRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, NOME_FANTASIA, SIGLA, ENDERECO,
    NUMERO, BAIRRO, CIDADE, UF, CEP, ID_PAIS, FONE, E_MAIL, HOME_PAGE, TIPO_PESSOA, CGC,
    INSCRICAO_ESTADUAL, INSCRICAO_MUNICIPAL, DIRETOR, DATA_REGISTRO, ATIVIDADE_ECONOMICA,
    NATUREZA_ESTABELECIMENTO, QUANTIDADE_PROPRIETARIOS, RAMO_ATIVIDADE, REGIME_TRIBUTARIO,
    TAXA, CODIGO_HISTORICO, CODIGO_HISTORICO_RECEBIMENTO, CODIGO_INDICE, CODIGO_BANCO,
    AGENCIA, CONTA_CORRENTE, PERCENTUAL_ISS, PARTICIPA_CREDITO_COBRANCA,
    PERIODICIDADE_REMESSA_SERASA, PUBLICACAO_CONCILIA_SERASA, DIAS_CONCILIA_SERASA,
    NATUREZA_OPERACAO_PEFIN, CODIGO_NATUREZA_FATURA, CODIGO_TIPO_BAIXA_DEVOLUCAO,
    NATUREZA_DENTRO_ESTADO, NATUREZA_FORA_ESTADO, LIMITE_COMPRA_SIMPLES,
    INCIDENCIA_TRIB_PIS_COFINS, CODIGO_AJUSTE_PIS_COFINS, PERFIL_EFD, FORMA_ESCRITURACAO_SPED,
    GERA_BLOCO_1010_EFD_FISCAL, DATA_VIGENCIA_BLOCO_K, GERA_REGISTRO_E116_DIFAL,
    OUTROS_CREDITOS_DIFAL, GERA_REGISTRO_C197_PCAT66, GERA_REGISTRO_D197_PCAT66,
    COD_AJUSTE_ISENTAS_OUT_PCAT66, COD_AJUSTE_ICMS_ST_PCAT66, EXIGE_BENEFICIO_FISCAL_ICMS,
    SMTP, PORTA, POP3, UTILIZA_AUTENTICACAO_SERVIDOR, POSSUI_CONEXAO_SEGURA_TLS,
    MAIL_FATURAMENTO_SAIDA, GRAVAR_SENHA_AUTENTICACAO, GRAVAR_SENHA_FINANC,
    GRAVAR_SENHA_FATURAMENTO, EMAIL_PDV, GRAVAR_SENHA_PDV, UTILIZA_PROXY)
VALUES (20, 'Comercial Ipê Distribuidora de Alimentos Ltda', 'Empório Ipê', 'CIPE',
    'Avenida Paulista', '1842', 'Bela Vista', 'São Paulo', 'SP', '01310-100', 1,
    '(11) 3284-1900', 'contato@emporioipe.com.br', 'www.emporioipe.com.br', 'J',
    '45812367000148', '114723906118', '3.145.882-1', 'Beatriz Helena Sampaio',
    '2011-02-15 00:00:00', 'Comércio varejista de carnes e produtos alimentícios', 'Matriz',
    2, 'OUTR', 1, 0.20, 2, 7, 1, 341, '0265', '54120-8', 5.00, 0, 'Q', 1, 10, 'NF', 5102, 2,
    5102, 6102, 2500.00, 2, 3, 'B', 'G', 1, '2017-01-01 00:00:00', 1, 'D', 1, 1,
    'SP10090710', 'SP10099999', 0, 'smtp.emporioipe.com.br', 587, 110, 1, 1,
    'nfe@emporioipe.com.br', 1, 1, 1, 'pdv@emporioipe.com.br', 0, 0);

INSERT INTO TAVRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, NOME_FANTASIA, SIGLA, ENDERECO,
    NUMERO, BAIRRO, CIDADE, UF, CEP, ID_PAIS, FONE, E_MAIL, TIPO_PESSOA, CGC,
    INSCRICAO_ESTADUAL, DATA_REGISTRO, ATIVIDADE_ECONOMICA, NATUREZA_ESTABELECIMENTO,
    QUANTIDADE_PROPRIETARIOS, QUANTIDADE_FAMILIARES, RAMO_ATIVIDADE, REGIME_TRIBUTARIO,
    CODIGO_BANCO, AGENCIA, CONTA_CORRENTE, PARTICIPA_CREDITO_COBRANCA,
    PERIODICIDADE_REMESSA_SERASA, PUBLICACAO_CONCILIA_SERASA, DIAS_CONCILIA_SERASA,
    NATUREZA_OPERACAO_PEFIN, PARAMETROS_CARGA, INCIDENCIA_TRIB_PIS_COFINS,
    ESCRITA_CONTABIL_REGULAR, TIPO_CONTRIBUINTE, GERA_BLOCO_1010_EFD_FISCAL,
    DATA_VIGENCIA_BLOCO_K, GERA_REGISTRO_E116_DIFAL, OUTROS_CREDITOS_DIFAL,
    GRAVAR_SENHA_AUTENTICACAO, GRAVAR_SENHA_FINANC, GRAVAR_SENHA_FATURAMENTO,
    GRAVAR_SENHA_PDV, UTILIZA_PROXY)
VALUES (30, 'João Batista Ferreira', 'Fazenda Santa Luzia', 'FSLU', 'Rodovia BR-163, km 742',
    'S/N', 'Zona Rural', 'Sorriso', 'MT', '78890-000', 1, '(66) 99912-4410',
    'fazendasantaluzia@gmail.com', 'F', '27481593655', '00134798236', '2009-10-05 00:00:00',
    'Cultivo de soja', 'Produtor rural', 1, 3, 'AGRI', 3, 1, '1302-3', '7781-0', 0, 'M', 2,
    10, 'NF', '40', 1, 'N', '2', 1, '2017-01-01 00:00:00', 1, 'D', 1, 1, 1, 0, 0);

INSERT INTO TAVRO_FIS.FILIAL (CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL) VALUES
    (1, 2), (1, 3), (10, 11);

-- Chart of accounts ----------------------------------------------------------------------

-- CONTA and NIVEL follow from the classification; the parent is the account whose
-- classification is this one without its last segment.
INSERT INTO TAVRO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA,
    CLASSIFICACAO, DESCRICAO, NIVEL, ATIVA, VISIVEL_FINANCEIRO, POSSUI_CENTRO_CUSTO)
SELECT column1, column2, CAST(replace(column3, '.', '') AS INTEGER), column3, column4,
       length(column3) - length(replace(column3, '.', '')) + 1, column5, column6, column7
  FROM (VALUES
    (1, 1, '1', 'ATIVO', 1, 0, 0),
    (2, 1, '1.1', 'ATIVO CIRCULANTE', 1, 0, 0),
    (3, 1, '1.1.01', 'DISPONÍVEL', 1, 0, 0),
    (4, 1, '1.1.01.001', 'Caixa Geral', 1, 1, 0),
    (5, 1, '1.1.01.002', 'Banco do Brasil S.A. - Conta Movimento', 1, 1, 0),
    (6, 1, '1.1.01.003', 'Banco Bradesco S.A. - Conta Movimento', 1, 1, 0),
    (7, 1, '1.1.02', 'CLIENTES', 1, 0, 0),
    (8, 1, '1.1.02.001', 'Clientes Nacionais', 1, 1, 0),
    (9, 1, '1.1.02.002', 'Clientes - Cartões de Crédito', 1, 1, 0),
    (10, 1, '1.1.02.009', 'Clientes - Convênios', 0, 1, 0),
    (11, 1, '1.1.03', 'IMPOSTOS A RECUPERAR', 1, 0, 0),
    (12, 1, '1.1.03.001', 'ICMS a Recuperar', 1, 0, 0),
    (13, 1, '1.1.03.002', 'PIS a Recuperar', 1, 0, 0),
    (14, 1, '1.1.03.003', 'COFINS a Recuperar', 1, 0, 0),
    (15, 1, '2', 'PASSIVO', 1, 0, 0),
    (16, 1, '2.1', 'PASSIVO CIRCULANTE', 1, 0, 0),
    (17, 1, '2.1.01', 'FORNECEDORES', 1, 0, 0),
    (18, 1, '2.1.01.001', 'Fornecedores Nacionais', 1, 1, 0),
    (19, 1, '2.1.02', 'OBRIGAÇÕES TRIBUTÁRIAS', 1, 0, 0),
    (20, 1, '2.1.02.001', 'INSS a Recolher', 1, 1, 0),
    (21, 1, '2.1.02.002', 'PIS a Recolher', 1, 1, 0),
    (22, 1, '2.1.02.003', 'COFINS a Recolher', 1, 1, 0),
    (23, 1, '2.1.02.004', 'IRRF a Recolher', 1, 1, 0),
    (24, 1, '2.1.02.005', 'ICMS a Recolher', 1, 1, 0),
    (25, 1, '2.1.02.006', 'FUNRURAL a Recolher', 1, 1, 0),
    (26, 1, '2.1.02.007', 'Fundersul a Recolher', 1, 1, 1),
    (27, 1, '2.1.02.008', 'ISS a Recolher', 0, 1, 0),
    (28, 1, '2.1.02.010', 'Fundersul a Recolher - Filiais', 1, 1, 1),
    (29, 1, '2.1.02.011', 'Taxas Estaduais a Recolher', 1, 1, 0),
    (30, 1, '2.1.02.012', 'Contribuições Sindicais a Recolher', 1, 0, 0),
    (31, 1, '3', 'RECEITAS', 1, 0, 0),
    (32, 1, '3.1', 'RECEITA BRUTA', 1, 0, 0),
    (33, 1, '3.1.01', 'VENDAS', 1, 0, 0),
    (34, 1, '3.1.01.001', 'Venda de Produtos - Mercado Interno', 1, 0, 0),
    (35, 1, '3.1.01.002', 'Venda de Produtos - Exportação', 1, 0, 0),
    (36, 1, '3.2', 'RECEITAS FINANCEIRAS', 1, 0, 0),
    (37, 1, '3.2.01', 'JUROS, MULTAS E DESCONTOS OBTIDOS', 1, 0, 0),
    (38, 1, '3.2.01.001', 'Juros Recebidos', 1, 1, 0),
    (39, 1, '3.2.01.002', 'Descontos Obtidos', 1, 1, 0),
    (40, 1, '3.2.01.003', 'Multas Recebidas', 1, 1, 0),
    (56, 1, '3.2.01.004', 'Abatimentos Obtidos', 1, 1, 0),
    (41, 1, '4', 'CUSTOS E DESPESAS', 1, 0, 0),
    (42, 1, '4.1', 'DESPESAS OPERACIONAIS', 1, 0, 0),
    (43, 1, '4.1.01', 'DESPESAS ADMINISTRATIVAS', 1, 0, 0),
    (44, 1, '4.1.01.001', 'Material de Expediente', 1, 1, 1),
    (45, 1, '4.1.01.002', 'Energia Elétrica', 0, 1, 0),
    (46, 1, '4.1.02', 'DESPESAS COM PESSOAL', 0, 0, 0),
    (47, 1, '4.1.02.001', 'Salários e Ordenados', 0, 1, 0),
    (48, 1, '4.2', 'DESPESAS FINANCEIRAS', 1, 0, 0),
    (49, 1, '4.2.01', 'JUROS, MULTAS E DESCONTOS', 1, 0, 0),
    (50, 1, '4.2.01.001', 'Juros Pagos', 1, 1, 0),
    (51, 1, '4.2.01.002', 'Multas Pagas', 1, 1, 0),
    (52, 1, '4.2.01.003', 'Descontos Concedidos', 1, 1, 0),
    (53, 1, '4.2.01.004', 'Abatimentos Concedidos', 1, 1, 0),
    (54, 1, '4.2.01.005', 'Despesas Bancárias', 1, 1, 0),
    (55, 1, '4.2.01.006', 'Tarifas de Cobrança', 1, 1, 0),
    (101, 10, '1', 'ATIVO', 1, 0, 0),
    (102, 10, '1.1', 'ATIVO CIRCULANTE', 1, 0, 0),
    (103, 10, '1.1.01', 'DISPONÍVEL', 1, 0, 0),
    (104, 10, '1.1.01.001', 'Caixa Geral', 1, 1, 0),
    (105, 10, '1.1.01.002', 'Banco Sicredi - Conta Movimento', 1, 1, 0),
    (106, 10, '1.1.02', 'CLIENTES', 1, 0, 0),
    (107, 10, '1.1.02.001', 'Clientes Nacionais', 1, 1, 0),
    (108, 10, '2', 'PASSIVO', 1, 0, 0),
    (109, 10, '2.1', 'PASSIVO CIRCULANTE', 1, 0, 0),
    (110, 10, '2.1.02', 'OBRIGAÇÕES TRIBUTÁRIAS', 1, 0, 0),
    (111, 10, '2.1.02.001', 'INSS a Recolher', 1, 1, 0),
    (112, 10, '2.1.02.002', 'PIS a Recolher', 1, 1, 0),
    (113, 10, '2.1.02.003', 'COFINS a Recolher', 1, 1, 0),
    (114, 10, '2.1.02.004', 'IRRF a Recolher', 1, 1, 0),
    (115, 10, '2.1.02.005', 'ICMS a Recolher', 1, 1, 0),
    (116, 10, '2.1.02.006', 'FUNRURAL a Recolher', 1, 1, 0),
    (117, 10, '2.1.02.009', 'Fundepec a Recolher', 1, 1, 0),
    (118, 10, '3', 'RECEITAS', 1, 0, 0),
    (119, 10, '3.2', 'RECEITAS FINANCEIRAS', 1, 0, 0),
    (120, 10, '3.2.01', 'JUROS E MULTAS OBTIDOS', 1, 0, 0),
    (121, 10, '3.2.01.001', 'Juros Recebidos', 1, 1, 0),
    (122, 10, '3.2.01.003', 'Multas Recebidas', 1, 1, 0),
    (123, 10, '4', 'CUSTOS E DESPESAS', 1, 0, 0),
    (124, 10, '4.2', 'DESPESAS FINANCEIRAS', 1, 0, 0),
    (125, 10, '4.2.01', 'JUROS, MULTAS E DESCONTOS', 1, 0, 0),
    (126, 10, '4.2.01.001', 'Juros Pagos', 1, 1, 0),
    (127, 10, '4.2.01.003', 'Descontos Concedidos', 1, 1, 0),
    (128, 10, '4.2.01.004', 'Abatimentos Concedidos', 1, 1, 0),
    (129, 10, '4.2.01.005', 'Despesas Bancárias', 1, 1, 0));

UPDATE TAVRO_FIS.CONTA_CONTABIL
   SET CODIGO_CONTA_CONTABIL_PAI = (
       SELECT p.CODIGO_CONTA_CONTABIL
         FROM TAVRO_FIS.CONTA_CONTABIL p
        WHERE p.CODIGO_EMPRESA = CONTA_CONTABIL.CODIGO_EMPRESA
          AND p.CLASSIFICACAO = rtrim(rtrim(CONTA_CONTABIL.CLASSIFICACAO, '0123456789'), '.'))
 WHERE NIVEL > 1;

-- "Fundersul a Recolher" may go to three cost objects; its branch account to one.
INSERT INTO TAVRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO (CODIGO_CONTA_CONTABIL, CODIGO_OBJETO_CUSTO)
VALUES (26, 2), (26, 3), (26, 4), (28, 5);

-- Child lists of the companies -----------------------------------------------------------

INSERT INTO TAVRO_FIS.SUBSTITUTO_TRIBUTARIO (ID_SUBSTITUTO_TRIBUTARIO, CODIGO_EMPRESA, UF,
    INSCRICAO_ESTADUAL) VALUES
    (1, 1, 'SP', '148291576026'),
    (2, 1, 'PR', '9051827306'),
    (3, 1, 'GO', '106372190'),
    (4, 10, 'MS', '287902137');

INSERT INTO TAVRO_FIS.CFOP_ICMSST_SUBSTITUIDO (ID_CFOP_ICMSST_SUBSTITUIDO, CODIGO_EMPRESA,
    CODIGO_NATUREZA_OPERACAO) VALUES
    (1, 1, 1403), (2, 1, 2403), (3, 20, 1403), (4, 20, 1411);

INSERT INTO TAVRO_FIS.EMPRESA_HISTORICO_BANCARIO_EFD (ID_EMPRESA_HIST_BANCARIO_EFD,
    CODIGO_EMPRESA, CODIGO_HISTORICO_BANCARIO) VALUES
    (1, 1, 1), (2, 1, 3), (3, 1, 7);

INSERT INTO TAVRO_FIS.EMPRESA_BENEFICIO_ICMS (ID_EMPRESA_BENEFICIO_ICMS, CODIGO_EMPRESA,
    CODIGO_SITUACAO_TRIBUTARIA, CODIGO_BENEFICIO, OPERACAO) VALUES
    (1, 1, '020', 'MS800001', 'A'),
    (2, 1, '040', 'MS810003', 'I'),
    (3, 1, '040', 'MS810004', 'F'),
    (4, 10, '051', 'GO821001', 'A'),
    (5, 10, '020', 'GO800002', 'A');

-- The fiscal service's codes of the last state refreshed (MS): CSTs 051 and 090 are
-- missing for company 1, and its code MS810003 has expired.
INSERT INTO TAVRO_FIS.BENEFICIO_ICMS_WS (CODIGO_BENEFICIO, UF, CST, INICIO_VIGENCIA,
    FIM_VIGENCIA, DATA_ULTIMA_ATUALIZACAO, OPERACAO) VALUES
    ('MS800001', 'MS', '020', '2019-04-01 00:00:00', NULL, '2024-06-03 08:00:00', 'A'),
    ('MS800010', 'MS', '020', '2019-04-01 00:00:00', NULL, '2024-06-03 08:00:00', 'I'),
    ('MS810003', 'MS', '040', '2019-04-01 00:00:00', '2023-12-31 00:00:00',
     '2024-06-03 08:00:00', 'I'),
    ('MS810007', 'MS', '040', '2024-01-01 00:00:00', NULL, '2024-06-03 08:00:00', 'I'),
    ('MS810004', 'MS', '040', '2019-04-01 00:00:00', NULL, '2024-06-03 08:00:00', 'F'),
    ('MS820001', 'MS', '051', '2019-04-01 00:00:00', NULL, '2024-06-03 08:00:00', 'A'),
    ('MS890001', 'MS', '090', '2020-01-01 00:00:00', NULL, '2024-06-03 08:00:00', NULL);

INSERT INTO TAVRO_PDV.PARAMETRO_EMPRESA (CODIGO_EMPRESA, SERIE_NFCE, QUANTIDADE_CAIXAS,
    MENSAGEM_CUPOM) VALUES
    (1, 2, 1, 'Loja de fábrica Frigopan - obrigado pela preferência!'),
    (20, 1, 4, 'Empório Ipê agradece a sua visita!');

-- Sequences continue after the rows above.
UPDATE TAVRO_FIS.ORA_SEQUENCE SET LAST_VALUE = (
    SELECT IFNULL(MAX(ID_SUBSTITUTO_TRIBUTARIO), 0) FROM TAVRO_FIS.SUBSTITUTO_TRIBUTARIO)
 WHERE NAME = 'SQ_SUBSTITUTO_TRIBUTARIO';
UPDATE TAVRO_FIS.ORA_SEQUENCE SET LAST_VALUE = (
    SELECT IFNULL(MAX(ID_CFOP_ICMSST_SUBSTITUIDO), 0) FROM TAVRO_FIS.CFOP_ICMSST_SUBSTITUIDO)
 WHERE NAME = 'SQ_CFOP_ICMSST_SUBSTITUIDO';
UPDATE TAVRO_FIS.ORA_SEQUENCE SET LAST_VALUE = (
    SELECT IFNULL(MAX(ID_EMPRESA_HIST_BANCARIO_EFD), 0)
      FROM TAVRO_FIS.EMPRESA_HISTORICO_BANCARIO_EFD)
 WHERE NAME = 'SQ_EMPRESA_HIST_BANCARIO_EFD';
UPDATE TAVRO_FIS.ORA_SEQUENCE SET LAST_VALUE = (
    SELECT IFNULL(MAX(ID_EMPRESA_BENEFICIO_ICMS), 0) FROM TAVRO_FIS.EMPRESA_BENEFICIO_ICMS)
 WHERE NAME = 'SQ_EMPRESA_BENEFICIO_ICMS';
