file(GLOB framework_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tst_*.cpp)
foreach(source ${framework_tests})
  get_filename_component(name ${source} NAME_WE)
  tavro_add_test(${name} SOURCES ${source} LIBS tavro_module)
endforeach()

# Not yet on the server: tst_filtroglobal fails there (a criterion the embedded engine
# refuses is not refused); the others are not yet checked there. Each is registered with
# tavro_register_server_test once it passes.
