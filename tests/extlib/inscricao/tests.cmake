# The checker is loaded by file name, as the module loads it, so the test only needs it
# built next to the test, not linked.
tavro_add_test(tst_inscricao SOURCES tst_inscricao.cpp LIBS ${CMAKE_DL_LIBS})
add_dependencies(tst_inscricao DllInscE32)
