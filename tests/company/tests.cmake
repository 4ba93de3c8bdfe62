# The module's knowledge of the company record, checked against the suite's schema.
tavro_add_test(tst_companycatalogue SOURCES tst_companycatalogue.cpp
  ${PROJECT_SOURCE_DIR}/tests/suite/SuiteFixture.h LIBS tavro_module)
