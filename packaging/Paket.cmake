# Installed like a desktop program (cmake --install; GNUInstallDirs under the prefix) and packed as a
# Debian package by CPack (make deb). The program and the setup tool are installed from src/ and
# tools/; what a desktop and Debian want beside them is made and installed here.
include(GNUInstallDirs)

set(ZUZOR_PAKET_KAYNAK ${CMAKE_CURRENT_LIST_DIR})
set(ZUZOR_PAKET_CIKTI ${CMAKE_BINARY_DIR}/packaging)
set(ZUZOR_DEB_SURUM 1)

# Icons for the hicolor theme, drawn from the program's own art by a tool linking the windows'
# library, run offscreen so that no display is needed at build time. In a sanitizer build the
# libraries' own leaks at exit must not fail the build.
add_executable(zuzorazuvir-simge ${ZUZOR_PAKET_KAYNAK}/simge.cpp)
target_link_libraries(zuzorazuvir-simge PRIVATE zuzorui)
set(ZUZOR_SIMGE_BOYLARI 16 22 24 32 48 64 128 256)
set(zuzor_simgeler)
foreach(boy ${ZUZOR_SIMGE_BOYLARI})
  list(APPEND zuzor_simgeler ${ZUZOR_PAKET_CIKTI}/hicolor/${boy}x${boy}/apps/zuzorazuvir.png)
endforeach()
add_custom_command(OUTPUT ${zuzor_simgeler}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:zuzorazuvir-simge> ${ZUZOR_PAKET_CIKTI}/hicolor ${ZUZOR_SIMGE_BOYLARI}
  DEPENDS zuzorazuvir-simge
  COMMENT "Simgeler çiziliyor"
  VERBATIM)

# Manual pages and the Debian changelog, compressed the way Debian wants them: -9, and -n so that
# the archive carries no name or time stamp and the package is the same on every build.
set(zuzor_sikisik)
foreach(dosya zuzorazuvir.1 zuzorazuvir-kur.1 changelog)
  set(kopya ${ZUZOR_PAKET_CIKTI}/${dosya})
  if(dosya STREQUAL "changelog")
    set(kopya ${ZUZOR_PAKET_CIKTI}/changelog.Debian)
  endif()
  add_custom_command(OUTPUT ${kopya}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${ZUZOR_PAKET_KAYNAK}/${dosya} ${kopya}
    COMMAND gzip -9nf ${kopya}
    DEPENDS ${ZUZOR_PAKET_KAYNAK}/${dosya}
    VERBATIM)
  list(APPEND zuzor_sikisik ${kopya}.gz)
endforeach()

add_custom_target(zuzorazuvir-paket-dosyalari ALL DEPENDS ${zuzor_simgeler} ${zuzor_sikisik})

# The changelog's latest entry names the package's version; a version raised in project() alone
# would ship a changelog that contradicts the package.
file(STRINGS ${ZUZOR_PAKET_KAYNAK}/changelog zuzor_changelog_ilk LIMIT_COUNT 1)
if(NOT zuzor_changelog_ilk MATCHES "^zuzorazuvir \\(${PROJECT_VERSION}-${ZUZOR_DEB_SURUM}\\) ")
  message(WARNING "packaging/changelog: son kayıt ${PROJECT_VERSION}-${ZUZOR_DEB_SURUM} sürümünü anmıyor: "
                  "${zuzor_changelog_ilk}")
endif()

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(FILES ${CMAKE_SOURCE_DIR}/src/app/stiller/Carbon.qss
  DESTINATION ${CMAKE_INSTALL_DATADIR}/zuzorazuvir)
install(FILES ${ZUZOR_PAKET_KAYNAK}/zuzorazuvir.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${ZUZOR_PAKET_CIKTI}/hicolor
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${ZUZOR_PAKET_CIKTI}/zuzorazuvir.1.gz ${ZUZOR_PAKET_CIKTI}/zuzorazuvir-kur.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# Debian's documentation folder is named after the package, not after the project.
install(FILES ${ZUZOR_PAKET_KAYNAK}/copyright ${ZUZOR_PAKET_CIKTI}/changelog.Debian.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zuzorazuvir)
# The user guide beside them, with its pictures: the program's messages point to it.
install(FILES ${CMAKE_SOURCE_DIR}/docs/kullanim.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zuzorazuvir)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/kullanim DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zuzorazuvir)
install(FILES ${ZUZOR_PAKET_KAYNAK}/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME zuzorazuvir)

# The service for a server without a desktop (not enabled on install), and the polkit rule that lets
# its user power the computer off when its settings ask for it. Under the prefix: /usr/lib/systemd
# and /usr/share/polkit-1 in the package, which systemd and polkit read.
install(FILES ${ZUZOR_PAKET_KAYNAK}/zuzorazuvir.service DESTINATION lib/systemd/system)
install(FILES ${ZUZOR_PAKET_KAYNAK}/zuzorazuvir.rules DESTINATION ${CMAKE_INSTALL_DATADIR}/polkit-1/rules.d
  RENAME 60-zuzorazuvir.rules)

# Symbols bound at start, so that the relocation tables can be read-only for the whole run (Debian
# makes them read-only after start already; -z now leaves nothing to resolve later).
foreach(program zuzorazuvir zuzorazuvir-kur)
  target_link_options(${program} PRIVATE LINKER:-z,now)
endforeach()

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zuzorazuvir)
set(CPACK_PACKAGE_VENDOR ZuzorAzuvir)
set(CPACK_PACKAGE_CONTACT "ZuzorAzuvir Paketleme <paket@zuzorazuvir.example>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.zuzorazuvir.example/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${ZUZOR_DEB_SURUM})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
file(READ ${ZUZOR_PAKET_KAYNAK}/aciklama.txt CPACK_DEBIAN_PACKAGE_DESCRIPTION)
# The libraries the binaries link name their own packages (dpkg-shlibdeps); what is loaded at run
# time must be named here: Qt's SQLite driver (QSQLITE opens the settings database), the FreeTDS
# ODBC driver and odbcinst, with which postinst registers it. The X platform plugin (libqxcb.so)
# comes with libqt6gui6 on Debian 12, which the program links, so dpkg-shlibdeps names it already.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# adduser makes the service's user in postinst.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, tdsodbc, odbcinst, adduser")
# Qt's own texts (the message boxes' buttons, the folder browser) in Turkish; without them they are
# in English, which works. polkitd lets the service's power-off through (its rule above); without it
# the power-off is refused and the refusal logged.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, polkitd")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${ZUZOR_PAKET_KAYNAK}/postinst ${ZUZOR_PAKET_KAYNAK}/prerm
  ${ZUZOR_PAKET_KAYNAK}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
