tavro_add_test(tst_mailcipher SOURCES tst_mailcipher.cpp LIBS sendmail)
