# The Debian package tavro-empresa_<version>_amd64.deb (cpack -G DEB in the build folder):
# tavro-host, the module and every library it loads in /usr/lib/tavro-empresa, found there
# through their own run path ($ORIGIN); /usr/bin/tavro-host; the host C API's header; a
# desktop entry with its icon and an AppStream metainfo file.
if(NOT TARGET tavro-host)
  return()
endif()

set(TAVRO_PACKAGE_LIBDIR lib/tavro-empresa)
set(tavro_installed
  tavro-host empresa tavro_module tavro_hostapi tavro_suite tavro_db tavro_ui tavro_widgets
  tavro_report tavro_report_preview tavro_net DllInscE32 sendmail)
foreach(target ${tavro_installed})
  if(TARGET ${target})
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${target}
            RUNTIME DESTINATION ${TAVRO_PACKAGE_LIBDIR}
            LIBRARY DESTINATION ${TAVRO_PACKAGE_LIBDIR})
  endif()
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/hostapi/tavro_session.h DESTINATION include/tavro)
# tavro-host finds the module beside its real file, so /usr/bin holds a link to it.
install(CODE "file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
  file(CREATE_LINK ../${TAVRO_PACKAGE_LIBDIR}/tavro-host
       \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/tavro-host\" SYMBOLIC)")
install(FILES ${PROJECT_SOURCE_DIR}/package/br.com.tavro.empresa.desktop
        DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/package/br.com.tavro.empresa.svg
        DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/package/br.com.tavro.empresa.metainfo.xml
        DESTINATION share/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavro-empresa)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tavro Sistemas Corporativos")
set(CPACK_PACKAGE_CONTACT "Tavro Sistemas Corporativos <suporte@tavro.com.br>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Tavro - manutenção de empresas")
set(CPACK_PACKAGE_DESCRIPTION
    "O módulo de manutenção de empresas do ERP Tavro, com o tavro-host e um banco de demonstração.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The shared libraries' packages come from what the binaries link (dpkg-shlibdeps); the
# packages they use at run time without linking (fonts, translations, the SVG icons
# plug-in) come on top, as the set-up installs them. dpkg-shlibdeps runs in the staging
# folder, where the private libraries stand under usr/.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
    usr/${TAVRO_PACKAGE_LIBDIR})
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6svg6, qt6-translations-l10n, fonts-liberation2")
# gzip: the package is built by a test, and xz would take most of its time.
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
include(CPack)
