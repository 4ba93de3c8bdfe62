foreach(name tst_settings tst_boundaryguard)
  tavro_add_test(${name} SOURCES ${name}.cpp LIBS tavro_core)
endforeach()
