foreach(name tst_exceptionguard tst_messageservice tst_languagedispatcher tst_enteradvance
             tst_lastwindowquit tst_windowmemory)
  tavro_add_test(${name} SOURCES ${name}.cpp LIBS tavro_ui)
endforeach()
