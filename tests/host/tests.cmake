# tavro-host is run as a user runs it, in a child process.
tavro_add_test(tst_host_list SOURCES tst_host_list.cpp ../common/FreshServerDatabase.h LIBS tavro_db)
add_dependencies(tst_host_list tavro-host)
