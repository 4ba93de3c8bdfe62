tavro_add_test(tst_hostapi SOURCES tst_hostapi.cpp LIBS tavro_hostapi tavro_suite)
