foreach(name tst_editmask tst_dataedits tst_choicecontrols tst_controlkinds tst_grid
             tst_gridlocalizer)
  tavro_add_test(${name} SOURCES ${name}.cpp WidgetsFixture.h LIBS tavro_widgets)
endforeach()
