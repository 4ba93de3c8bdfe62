tavro_add_test(tst_hostapi SOURCES tst_hostapi.cpp ../common/FreshServerDatabase.h
  LIBS tavro_hostapi tavro_suite tavro_db)
