# cmake --install: the programs in bin/, their data in share/orvo/ (found from
# the programs' own place), the desktop entry, file types, icons and manual;
# cpack -G DEB makes the Debian package of the same files.
include(GNUInstallDirs)

set(ORVO_SHARE "${CMAKE_INSTALL_DATADIR}/orvo")
set(ORVO_DESKTOP "${PROJECT_SOURCE_DIR}/data/desktop")

install(TARGETS orvo-cli orvo-cli-pictures orvo-testgame RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(ORVO_GUI)
    install(TARGETS orvo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# The bridge to games running under Wine, when the Windows compiler built it.
install(PROGRAMS "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/orvo-winebridge.exe" OPTIONAL
        DESTINATION ${CMAKE_INSTALL_BINDIR})

install(DIRECTORY "${PROJECT_SOURCE_DIR}/data/" DESTINATION ${ORVO_SHARE}
        FILES_MATCHING PATTERN "syntaxdata.txt" PATTERN "desktop" EXCLUDE)
install(DIRECTORY "${PROJECT_SOURCE_DIR}/docs/" DESTINATION ${ORVO_SHARE}/docs
        FILES_MATCHING PATTERN "*.html" PATTERN "*.css" PATTERN "*.png")
install(FILES "${PROJECT_SOURCE_DIR}/docs/orvo-cli.1" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES "${ORVO_DESKTOP}/orvo.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${ORVO_DESKTOP}/orvo-mime.xml" DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME orvo.xml)
install(FILES "${ORVO_DESKTOP}/icons/orvo.svg"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 32 48 64 128 256)
    install(FILES "${ORVO_DESKTOP}/icons/orvo-${size}.png"
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME orvo.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Orvo developers <orvo@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Development environment for Creatures game agents (CAOS, PRAY, BLK)")
set(CPACK_PACKAGE_DESCRIPTION
    "Orvo is a desktop development environment for people who write add-on objects (agents) for the Creatures games: CAOS scripts checked against each game's keywords as you type, injection into the running game, PRAY and COB packages, BLK backgrounds, metaroom rooms and sprites.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "wine")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://orvo.example.org")
include(CPack)
