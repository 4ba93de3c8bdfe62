# tavro_add_test(<name> SOURCES <files...> LIBS <targets...>)
# A QtTest executable registered in CTest, run headless.
function(tavro_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TAVRO_BIN_DIR=${CMAKE_BINARY_DIR}/bin;${T_ENV}"
    TIMEOUT 300)
endfunction()
