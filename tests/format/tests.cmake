# The project's own C and C++ sources keep the repository's .clang-format (skipped, saying
# so, where clang-format is not installed); the checker's own test runs it on small trees.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME check_format
  COMMAND Python3::Interpreter -B ${CMAKE_CURRENT_LIST_DIR}/check_format.py
          ${PROJECT_SOURCE_DIR})
add_test(NAME test_check_format
  COMMAND Python3::Interpreter -B ${CMAKE_CURRENT_LIST_DIR}/test_check_format.py)
set_tests_properties(check_format test_check_format PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77)
