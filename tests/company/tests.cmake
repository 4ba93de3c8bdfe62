# The module's knowledge of the company record, checked against the suite's schema.
tavro_add_test(tst_companycatalogue SOURCES tst_companycatalogue.cpp
  ${PROJECT_SOURCE_DIR}/tests/suite/SuiteFixture.h LIBS tavro_module)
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
# The plans of every statement the company window runs, on a real installation's shape.
tavro_add_test(tst_empresa_plans SOURCES tst_empresa_plans.cpp EmpresaFixture.h
  LIBS tavro_module)
add_dependencies(tst_empresa_plans sendmail)
# A title click and a filter give the list statement's rows in its order.
tavro_add_test(tst_empresa_order SOURCES tst_empresa_order.cpp EmpresaFixture.h
  LIBS tavro_module)
