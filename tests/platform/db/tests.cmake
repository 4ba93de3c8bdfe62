# The data layer's tests run over every engine DbFixture lists.
foreach(name tst_query tst_queryfetch tst_database tst_transactionguard tst_enginesql
    tst_concurrentedits)
  tavro_add_test(${name} SOURCES ${name}.cpp DbFixture.h PgTestServer.h
    LIBS tavro_db)
endforeach()
foreach(name tst_formats tst_connection tst_packedrow tst_storedrow tst_pgdialect)
  tavro_add_test(${name} SOURCES ${name}.cpp LIBS tavro_db)
endforeach()
# The SQLite engine's own: its dialect, its Oracle functions, its guard around callbacks.
foreach(name tst_oracledialect tst_oraclefunctions tst_sqlitecallguard tst_readonlyquery)
  tavro_add_test(${name} SOURCES ${name}.cpp LIBS tavro_db PkgConfig::SQLITE3)
endforeach()
# The server engine's own (skipped without TAVRO_TEST_PG_URI).
foreach(name tst_pgconnection tst_pgcursors)
  tavro_add_test(${name} SOURCES ${name}.cpp PgTestServer.h LIBS tavro_db)
endforeach()
