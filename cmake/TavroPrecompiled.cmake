# Precompiled headers: the Qt and standard headers nearly every file includes.
# tavro_use_widget_pch(<target>) gives a widget-heavy library its own precompiled header;
# tests share one (tavro_test_pch) through REUSE_FROM, built once.
set(TAVRO_WIDGET_PCH
  <QtCore/QString> <QtCore/QVariant> <QtCore/QList> <QtCore/QHash> <QtCore/QObject>
  <QtCore/QDateTime> <QtWidgets/QWidget> <QtWidgets/QDialog> <QtWidgets/QLineEdit>
  <QtWidgets/QTableView> <QtWidgets/QApplication> <functional> <memory> <vector> <string>)

function(tavro_use_widget_pch target)
  target_precompile_headers(${target} PRIVATE ${TAVRO_WIDGET_PCH})
endfunction()

function(tavro_add_test_pch)
  if(TARGET tavro_test_pch)
    return()
  endif()
  file(WRITE ${CMAKE_BINARY_DIR}/tavro_test_pch.cpp "// precompiled header holder\n")
  add_library(tavro_test_pch STATIC ${CMAKE_BINARY_DIR}/tavro_test_pch.cpp)
  target_link_libraries(tavro_test_pch PRIVATE Qt6::Test Qt6::Widgets)
  set_target_properties(tavro_test_pch PROPERTIES AUTOMOC OFF AUTOUIC OFF)
  target_precompile_headers(tavro_test_pch PRIVATE ${TAVRO_WIDGET_PCH}
    <QtTest/QTest> <QtTest/QSignalSpy> <QtCore/QTemporaryDir>)
endfunction()
