file(GLOB framework_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tst_*.cpp)
foreach(source ${framework_tests})
  get_filename_component(name ${source} NAME_WE)
  tavro_add_test(${name} SOURCES ${source} LIBS tavro_module)
endforeach()

# Once more on the server. Not yet there: tst_filtroglobal (a criterion the embedded engine
# refuses is not refused), tst_entrygrid2 (a reload's block is not read), tst_detailgrid2
# (the server words a refused check otherwise), tst_processarcontabilizacaoinconsistencia
# (its period is the embedded engine's clock set by the test; the server's is the real day);
# each is registered once it passes.
foreach(name tst_listagem)
  tavro_register_server_test(${name})
endforeach()
