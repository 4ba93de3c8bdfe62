# The lookup dialogs, driven as a user would, over the suite's database in memory.
file(GLOB lookup_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tst_*.cpp)
foreach(source ${lookup_tests})
  get_filename_component(name ${source} NAME_WE)
  tavro_add_test(${name} SOURCES ${source} LookupFixture.h LIBS tavro_module)
endforeach()
# Once more on the server.
foreach(name tst_codefieldlookup tst_pesquisaglobal5report tst_pesquisaglobal2
        tst_lookupgenerations)
  tavro_register_server_test(${name})
endforeach()
