# The module's knowledge of the company record, checked against the suite's schema.
tavro_add_test(tst_companycatalogue SOURCES tst_companycatalogue.cpp
  ${PROJECT_SOURCE_DIR}/tests/suite/SuiteSqlHelpers.h LIBS tavro_module)
# The company list and record form over the demo database.
tavro_add_test(tst_empresa SOURCES tst_empresa.cpp EmpresaFixture.h LIBS tavro_module)
add_dependencies(tst_empresa sendmail DllInscE32)
tavro_add_test(tst_empresa_session SOURCES tst_empresa_session.cpp LIBS tavro_module)
add_dependencies(tst_empresa_session sendmail)
# The tax and bookkeeping options of the record form.
tavro_add_test(tst_empresa_fiscal SOURCES tst_empresa_fiscal.cpp EmpresaFixture.h
  LIBS tavro_module)
# The record form's lists over tables, child-row lists and Fundersul account query.
tavro_add_test(tst_empresa_lists SOURCES tst_empresa_lists.cpp EmpresaFixture.h
  LIBS tavro_module)
# The designed font of the company windows.
tavro_add_test(tst_empresa_fonts SOURCES tst_empresa_fonts.cpp EmpresaFixture.h LIBS tavro_module)
# The Fundersul page of the record form.
tavro_add_test(tst_empresa_fundersul SOURCES tst_empresa_fundersul.cpp EmpresaFixture.h
  LIBS tavro_module)
# What leaving the record form's code fields reads.
tavro_add_test(tst_empresa_codeplans SOURCES tst_empresa_codeplans.cpp EmpresaFixture.h
  LIBS tavro_module)
# The save rules of a company and its encrypted passwords.
tavro_add_test(tst_empresa_save SOURCES tst_empresa_save.cpp EmpresaFixture.h LIBS tavro_module)
add_dependencies(tst_empresa_save sendmail)
# The payment and receipt accounts dialog of the record form.
tavro_add_test(tst_empresa_pagamentos SOURCES tst_empresa_pagamentos.cpp EmpresaFixture.h
  LIBS tavro_module)
add_dependencies(tst_empresa_pagamentos sendmail)
# The fiscal benefit code table and its fiscal web-service client, over a local service.
tavro_add_test(tst_empresa_codigosbeneficio SOURCES tst_empresa_codigosbeneficio.cpp
  EmpresaFixture.h EmpresaTestCase.h LIBS tavro_module tavro_fiscal_demo)
# Reading and checking the fiscal web service's answer.
tavro_add_test(tst_beneficiofiscaljson SOURCES tst_beneficiofiscaljson.cpp LIBS tavro_module)
# The ICMS fiscal benefit dialog and the rule against duplicate benefits.
tavro_add_test(tst_empresa_beneficiofiscal SOURCES tst_empresa_beneficiofiscal.cpp
  SubDialogTestCase.h EmpresaFixture.h LIBS tavro_module)
# The tax substitute dialog.
tavro_add_test(tst_empresa_substituto SOURCES tst_empresa_substituto.cpp SubDialogTestCase.h
  EmpresaFixture.h LIBS tavro_module)
add_dependencies(tst_empresa_substituto DllInscE32)
# Everyday use: the list's order, count, filter sign and export; the record form's size,
# reading order and read-only look; windows and columns remembered.
tavro_add_test(tst_empresa_everyday SOURCES tst_empresa_everyday.cpp EmpresaFixture.h
  LIBS tavro_module)
add_dependencies(tst_empresa_everyday sendmail DllInscE32)
# The plans of every statement the company window runs, on a real installation's shape.
tavro_add_test(tst_empresa_plans SOURCES tst_empresa_plans.cpp EmpresaFixture.h
  LIBS tavro_module)
add_dependencies(tst_empresa_plans sendmail)
# A title click and a filter give the list statement's rows in its order.
tavro_add_test(tst_empresa_order SOURCES tst_empresa_order.cpp EmpresaFixture.h
  LIBS tavro_module)
# The company's child lists through their buttons: saving the company first, lookups,
# dialogs, view-only openings, rows that outlive a failed company save.
tavro_add_test(tst_empresa_detaillists SOURCES tst_empresa_detaillists.cpp SubDialogTestCase.h
  EmpresaFixture.h LIBS tavro_module)

# The server's plans of the company list and its title clicks; skipped on the embedded engine,
# whose plans tst_empresa_plans reads.
tavro_add_test(tst_empresa_serverplans SOURCES tst_empresa_serverplans.cpp EmpresaFixture.h
  LIBS tavro_module)
add_dependencies(tst_empresa_serverplans sendmail)

foreach(name tst_empresa_serverplans tst_empresa tst_empresa_session tst_empresa_fiscal
    tst_empresa_fonts tst_empresa_fundersul tst_empresa_save tst_empresa_pagamentos
    tst_empresa_lists tst_empresa_beneficiofiscal tst_empresa_substituto tst_empresa_everyday
    tst_empresa_codigosbeneficio tst_empresa_detaillists)
  tavro_register_server_test(${name})
endforeach()
# A fresh copy of the suite per test function costs more on the server: tst_empresa's 277
# took about 230 s there under load, tst_empresa_save's 67 about 175 s.
set_tests_properties(tst_empresa_pg tst_empresa_save_pg PROPERTIES TIMEOUT 400)

# Not on the server: tst_empresa_plans and tst_empresa_codeplans read the embedded engine's
# planner (EXPLAIN QUERY PLAN); tst_empresa_order makes its companies with the embedded
# engine's generator (addSyntheticCompanies).
