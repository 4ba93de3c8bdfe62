file(GLOB framework_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tst_*.cpp)
foreach(source ${framework_tests})
  get_filename_component(name ${source} NAME_WE)
  tavro_add_test(${name} SOURCES ${source} LIBS tavro_module)
endforeach()

# Once more on the server.
foreach(name tst_listagem tst_filtroglobal tst_entrygrid2 tst_detailgrid2
        tst_processarcontabilizacaoinconsistencia)
  tavro_register_server_test(${name})
endforeach()
