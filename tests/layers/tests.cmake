# Every project include is written from the source root and points down the layers
# (the table is in check_layers.py); the checker's own test runs it on small trees.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME check_layers
  COMMAND Python3::Interpreter -B ${CMAKE_CURRENT_LIST_DIR}/check_layers.py
          ${PROJECT_SOURCE_DIR})
add_test(NAME test_check_layers
  COMMAND Python3::Interpreter -B ${CMAKE_CURRENT_LIST_DIR}/test_check_layers.py)
set_tests_properties(check_layers test_check_layers PROPERTIES TIMEOUT 60)
