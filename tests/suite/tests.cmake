foreach(name tst_suite_packages tst_suite_schema)
  tavro_add_test(${name} SOURCES ${name}.cpp SuiteSqlHelpers.h LIBS tavro_suite tavro_db)
endforeach()
# Gui only to read the demo logos back as images.
tavro_add_test(tst_suite_demo SOURCES tst_suite_demo.cpp SuiteSqlHelpers.h
  LIBS tavro_suite tavro_db Qt6::Gui)
tavro_add_test(tst_suite_sessions SOURCES tst_suite_sessions.cpp SuiteSqlHelpers.h
  LIBS tavro_suite tavro_db)
# The suite on the PostgreSQL server (skipped without TAVRO_TEST_PG_URI).
tavro_add_test(tst_suite_server SOURCES tst_suite_server.cpp SuiteSqlHelpers.h
  ../common/FreshServerDatabase.h LIBS tavro_suite tavro_db)
