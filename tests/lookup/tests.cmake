# The lookup dialogs, driven as a user would, over the suite's database in memory.
file(GLOB lookup_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tst_*.cpp)
foreach(source ${lookup_tests})
  get_filename_component(name ${source} NAME_WE)
  tavro_add_test(${name} SOURCES ${source} LookupFixture.h LIBS tavro_module)
endforeach()
# Once more on the server. tst_pesquisaglobal2 expects the embedded engine's order of NULLs
# and tst_lookupgenerations its ROWID: not yet registered there.
foreach(name tst_codefieldlookup tst_pesquisaglobal5report)
  tavro_register_server_test(${name})
endforeach()
