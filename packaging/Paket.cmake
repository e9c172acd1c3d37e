# Installed like a desktop program (cmake --install; GNUInstallDirs under the prefix), which is also
# what the Debian package's build installs (debian/, make deb): the program and the setup tool come
# from src/ and tools/; what a desktop and a server want beside them is made and installed here.
# Compressing, the documentation's folder, the unit's handling and the maintainer scripts are
# debhelper's (debian/rules).
include(GNUInstallDirs)

set(ZUZOR_PAKET_KAYNAK ${CMAKE_CURRENT_LIST_DIR})
set(ZUZOR_PAKET_CIKTI ${CMAKE_BINARY_DIR}/packaging)
# Debian's documentation folder is named after the package, not after the project.
set(ZUZOR_BELGE_KLASORU ${CMAKE_INSTALL_DATADIR}/doc/zuzorazuvir)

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

# The two guides as HTML beside their Markdown, for the menu entries and the program's "Kullanım
# Kılavuzu" and "Teknisyen Kılavuzu" (Debian's python3-markdown): the user's and the technician's.
set(ZUZOR_KILAVUZLAR kullanim teknisyen)
set(zuzor_kilavuz_html)
set(zuzor_kilavuz_md)
foreach(kilavuz ${ZUZOR_KILAVUZLAR})
  set(html ${ZUZOR_PAKET_CIKTI}/${kilavuz}.html)
  add_custom_command(OUTPUT ${html}
    COMMAND /usr/bin/python3 ${ZUZOR_PAKET_KAYNAK}/kilavuz-html ${CMAKE_SOURCE_DIR}/docs/${kilavuz}.md ${html}
    DEPENDS ${CMAKE_SOURCE_DIR}/docs/${kilavuz}.md ${ZUZOR_PAKET_KAYNAK}/kilavuz-html
    COMMENT "Kılavuz HTML olarak yazılıyor: ${kilavuz}"
    VERBATIM)
  list(APPEND zuzor_kilavuz_html ${html})
  list(APPEND zuzor_kilavuz_md ${CMAKE_SOURCE_DIR}/docs/${kilavuz}.md)
endforeach()

add_custom_target(zuzorazuvir-paket-dosyalari ALL DEPENDS ${zuzor_simgeler} ${zuzor_kilavuz_html})

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(FILES ${CMAKE_SOURCE_DIR}/src/app/stiller/Carbon.qss
  DESTINATION ${CMAKE_INSTALL_DATADIR}/zuzorazuvir)
install(FILES ${ZUZOR_PAKET_KAYNAK}/zuzorazuvir.desktop ${ZUZOR_PAKET_KAYNAK}/zuzorazuvir-kilavuz.desktop
  ${ZUZOR_PAKET_KAYNAK}/zuzorazuvir-teknisyen-kilavuzu.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${ZUZOR_PAKET_CIKTI}/hicolor
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
# The manual pages in the program's language, and short English ones that point to them.
install(FILES ${ZUZOR_PAKET_KAYNAK}/man/tr/zuzorazuvir.1 ${ZUZOR_PAKET_KAYNAK}/man/tr/zuzorazuvir-kur.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/tr/man1)
install(FILES ${ZUZOR_PAKET_KAYNAK}/man/zuzorazuvir.1 ${ZUZOR_PAKET_KAYNAK}/man/zuzorazuvir-kur.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The guides, with their pictures (both show docs/kullanim/): the program's messages point to them.
install(FILES ${zuzor_kilavuz_md} ${zuzor_kilavuz_html} DESTINATION ${ZUZOR_BELGE_KLASORU})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/kullanim DESTINATION ${ZUZOR_BELGE_KLASORU})

# The service for a server without a desktop (not enabled on install), and the polkit rule that lets
# its user power the computer off when its settings ask for it. Under the prefix: /usr/lib/systemd
# and /usr/share/polkit-1 in the package, which systemd and polkit read.
install(FILES ${ZUZOR_PAKET_KAYNAK}/zuzorazuvir.service DESTINATION lib/systemd/system)
install(FILES ${ZUZOR_PAKET_KAYNAK}/zuzorazuvir.rules DESTINATION ${CMAKE_INSTALL_DATADIR}/polkit-1/rules.d
  RENAME 60-zuzorazuvir.rules)

# Symbols bound at start, so that the relocation tables can be read-only for the whole run (the
# package's build flags ask for it too; a plain cmake build gets it here).
foreach(program zuzorazuvir zuzorazuvir-kur)
  target_link_options(${program} PRIVATE LINKER:-z,now)
endforeach()
