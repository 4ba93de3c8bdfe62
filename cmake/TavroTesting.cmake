include(${CMAKE_CURRENT_LIST_DIR}/TavroPrecompiled.cmake)

# The environment every test runs in: headless, with its own settings and data folders
# under the build folder, so no test reads the developer's files or another test's.
function(tavro_test_environment name out)
  set(home ${CMAKE_BINARY_DIR}/test-home/${name})
  file(MAKE_DIRECTORY ${home}/config ${home}/data)
  set(${out}
    "QT_QPA_PLATFORM=offscreen"
    "TAVRO_BIN_DIR=${CMAKE_BINARY_DIR}/bin"
    "XDG_CONFIG_HOME=${home}/config"
    "XDG_DATA_HOME=${home}/data"
    "TAVRO_SETTINGS=${home}/config/tavro/tavro.ini"
    PARENT_SCOPE)
endfunction()

# tavro_register_test(<name> [ENV <VAR=value>...]): registers an executable target as a
# CTest test with that environment and the per-test time limit. The limit only stops a test
# that hangs: the largest suites take about 40 s on an idle machine and twice that on a busy one.
function(tavro_register_test name)
  cmake_parse_arguments(T "" "" "ENV" ${ARGN})
  tavro_test_environment(${name} env)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env};${T_ENV}" TIMEOUT 180)
endfunction()

# tavro_register_server_test(<name>): registers a test of the module a second time, as
# <name>_pg, on the PostgreSQL server instead of the embedded engine: its fixtures then open
# a copy of the suite template that suite_template makes once per run on the cluster
# TAVRO_TEST_PG_URI names. Label postgresql: "ctest -L postgresql" runs only these,
# "ctest -LE postgresql" the embedded engine's.
function(tavro_register_server_test name)
  tavro_test_environment(${name}_pg env)
  add_test(NAME ${name}_pg COMMAND ${name})
  set_tests_properties(${name}_pg PROPERTIES
    ENVIRONMENT "${env};TAVRO_TEST_ENGINE=postgresql"
    TIMEOUT 180 LABELS postgresql FIXTURES_REQUIRED tavro_suite_template)
endfunction()

# tavro_add_test(<name> SOURCES <files...> LIBS <targets...> [ENV <VAR=value>...])
# A QtTest executable sharing the tests' precompiled header, registered in CTest.
function(tavro_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;ENV" ${ARGN})
  tavro_add_test_pch()
  set(sources)
  foreach(source ${T_SOURCES})
    if(NOT IS_ABSOLUTE ${source})
      set(source ${CMAKE_CURRENT_LIST_DIR}/${source})
    endif()
    list(APPEND sources ${source})
  endforeach()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE Qt6::Test Qt6::Widgets ${T_LIBS})
  target_precompile_headers(${name} REUSE_FROM tavro_test_pch)
  tavro_register_test(${name} ENV ${T_ENV})
endfunction()
