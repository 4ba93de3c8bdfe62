foreach(name tst_editmask tst_dataedits tst_choicecontrols tst_controlkinds tst_grid
             tst_gridlocalizer tst_gridexport)
  tavro_add_test(${name} SOURCES ${name}.cpp WidgetsFixture.h LIBS tavro_widgets)
endforeach()
# A record form laid out in a designer file of its own.
tavro_add_test(tst_formbinding SOURCES tst_formbinding.cpp SampleRecordForm.ui WidgetsFixture.h
               LIBS tavro_widgets)
# A statement that takes long offers to cancel it.
tavro_add_test(tst_cancelwindow SOURCES tst_cancelwindow.cpp LIBS tavro_widgets tavro_db)
