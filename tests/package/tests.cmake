# The Debian package built, unpacked and run as installed (needs every installed target
# built, as a whole build leaves them; dpkg-dev, desktop-file-utils and appstream).
if(TARGET tavro-host)
  add_test(NAME tst_package
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/test_package.sh ${CMAKE_BINARY_DIR})
  # Serial: packing reads every library the other tests are using the processor for.
  # It takes about 10 s of processor time; the limit leaves room for a busy machine.
  set_tests_properties(tst_package PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE)
endif()
