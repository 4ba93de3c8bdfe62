# Tests of the module's code link its library; tst_exports and tst_exports_exit load the
# built module the way a host does.
set(host_tests tst_exports tst_exports_exit)
file(GLOB module_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tst_*.cpp)
foreach(name ${host_tests} tst_hostorder)
  list(REMOVE_ITEM module_tests ${CMAKE_CURRENT_LIST_DIR}/${name}.cpp)
endforeach()
foreach(source ${module_tests})
  get_filename_component(name ${source} NAME_WE)
  tavro_add_test(${name} SOURCES ${source} HostSessionFixture.h LIBS tavro_module)
  # The data routines load the state-registration checker by file name.
  add_dependencies(${name} DllInscE32)
endforeach()

foreach(name ${host_tests})
  tavro_add_test(${name} SOURCES ${name}.cpp ModuleHost.h LIBS tavro_hostapi tavro_suite tavro_ui
                 ${CMAKE_DL_LIBS})
  add_dependencies(${name} empresa)
endforeach()

# A host in C without Qt.
add_executable(tst_exports_c ${CMAKE_CURRENT_LIST_DIR}/tst_exports_c.c)
target_include_directories(tst_exports_c PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(tst_exports_c PRIVATE tavro_hostapi ${CMAKE_DL_LIBS})
# It makes its demonstration database with tavro-host --list.
add_dependencies(tst_exports_c empresa tavro-host)
tavro_register_test(tst_exports_c)

# Hosts that call the exports in every order, each in a process of its own: host_probe runs
# one sequence; tst_hostorder runs it per case and reads what it printed.
add_executable(host_probe ${CMAKE_CURRENT_LIST_DIR}/host_probe.cpp)
target_include_directories(host_probe PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(host_probe PRIVATE tavro_hostapi tavro_suite tavro_db Qt6::Widgets
                      ${CMAKE_DL_LIBS})
add_dependencies(host_probe empresa)
tavro_add_test(tst_hostorder SOURCES tst_hostorder.cpp
               ENV "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/host_probe.lsan")
add_dependencies(tst_hostorder host_probe)

# Once more on the server.
foreach(name tst_lifecycle tst_dataroutines tst_erro)
  tavro_register_server_test(${name})
endforeach()
