# Zarvio as an installed desktop program: cmake --install puts the program, its desktop entry, its
# icons, its software-centre description and its screenshots, its manual page, its copyright
# file and its README under the prefix (DESTDIR honoured), and cpack -G DEB makes a Debian
# package of the same files.
include(GNUInstallDirs)

set(ZARVIO_APP_ID org.zarvio.Zarvio)
set(ZARVIO_DESKTOP_DIR ${PROJECT_SOURCE_DIR}/resources/desktop)
set(ZARVIO_ICON_SIZES 16 22 24 32 48 64 128 256)

install(TARGETS zarvio RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${ZARVIO_DESKTOP_DIR}/${ZARVIO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size IN LISTS ZARVIO_ICON_SIZES)
    install(FILES ${ZARVIO_DESKTOP_DIR}/icons/${ZARVIO_APP_ID}-${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME ${ZARVIO_APP_ID}.png)
endforeach()
install(FILES ${ZARVIO_DESKTOP_DIR}/icons/${ZARVIO_APP_ID}.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The developers' addresses (ZARVIO_CONTACT_EMAIL, ZARVIO_HOMEPAGE, ZARVIO_BUGTRACKER) go into
# every file that names them; a file says nothing of an address the build was not given, rather
# than name one that does not exist.
set(ZARVIO_DEVELOPERS "The Zarvio developers")
set(ZARVIO_MAINTAINER "${ZARVIO_DEVELOPERS}")
set(ZARVIO_COPYRIGHT_ADDRESSES "")
if(ZARVIO_CONTACT_EMAIL)
    set(ZARVIO_MAINTAINER "${ZARVIO_DEVELOPERS} <${ZARVIO_CONTACT_EMAIL}>")
    string(APPEND ZARVIO_COPYRIGHT_ADDRESSES "Upstream-Contact: ${ZARVIO_MAINTAINER}\n")
endif()
if(ZARVIO_HOMEPAGE)
    string(APPEND ZARVIO_COPYRIGHT_ADDRESSES "Source: ${ZARVIO_HOMEPAGE}\n")
endif()

# The description and the manual page carry the build's version.
include(${PROJECT_SOURCE_DIR}/packaging/Metainfo.cmake)
configure_file(${ZARVIO_METAINFO_TEMPLATE} ${PROJECT_BINARY_DIR}/packaging/${ZARVIO_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${ZARVIO_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The screenshots go with the package, for a store or a site to take them from it.
foreach(entry IN LISTS ZARVIO_SCREENSHOTS)
    string(REGEX REPLACE "[|].*" "" name "${entry}")
    install(FILES ${ZARVIO_DESKTOP_DIR}/screenshots/${name}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/zarvio/screenshots)
endforeach()

configure_file(${ZARVIO_DESKTOP_DIR}/zarvio.1.in ${PROJECT_BINARY_DIR}/packaging/zarvio.1 @ONLY)
# Manual pages are installed compressed, without a name or time stamp, so the package is the
# same on every build.
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/zarvio.1.gz
    COMMAND gzip -9nkf ${PROJECT_BINARY_DIR}/packaging/zarvio.1
    DEPENDS ${PROJECT_BINARY_DIR}/packaging/zarvio.1
    COMMENT "Compressing the manual page"
    VERBATIM)
add_custom_target(zarvio_manual ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/zarvio.1.gz)
install(FILES ${PROJECT_BINARY_DIR}/packaging/zarvio.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The licence in the machine-readable form Debian reads (/usr/share/doc/zarvio/copyright), the
# README the about window points at, and the changelog every Debian package carries, one entry for
# the version, dated at configure time or by SOURCE_DATE_EPOCH; the README and the changelog
# compressed like the manual page.
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${PROJECT_BINARY_DIR}/packaging/copyright @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
configure_file(${PROJECT_SOURCE_DIR}/README.md ${PROJECT_BINARY_DIR}/packaging/README.md COPYONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/README.md.gz
    COMMAND gzip -9nkf ${PROJECT_BINARY_DIR}/packaging/README.md
    DEPENDS ${PROJECT_BINARY_DIR}/packaging/README.md
    COMMENT "Compressing the README"
    VERBATIM)
add_custom_target(zarvio_readme ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/README.md.gz)
install(FILES ${PROJECT_BINARY_DIR}/packaging/README.md.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
string(TIMESTAMP ZARVIO_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/changelog.gz
    COMMAND gzip -9nkf ${PROJECT_BINARY_DIR}/packaging/changelog
    DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog
    COMMENT "Compressing the changelog"
    VERBATIM)
add_custom_target(zarvio_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package: zarvio_<version>_<architecture>.deb. dpkg-shlibdeps finds the libraries
# the program links; the platform plugins Qt loads at run time are named here.
set(CPACK_PACKAGE_NAME zarvio)
set(CPACK_PACKAGE_VENDOR "${ZARVIO_DEVELOPERS}")
set(CPACK_PACKAGE_CONTACT "${ZARVIO_MAINTAINER}")
if(ZARVIO_HOMEPAGE)
    set(CPACK_PACKAGE_HOMEPAGE_URL "${ZARVIO_HOMEPAGE}")
endif()
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small movie player with subtitles")
# Debian shows the description's lines as they are: keep them under 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "Zarvio plays whatever libmpv can play and shows the subtitles of a frame-based
subtitle file in a black band under the picture, windowed or fullscreen, driven
from a small skinned control panel.")
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# The GTK platform theme gives GNOME's, Xfce's and Cinnamon's file dialogs; the portal's theme, the
# file chooser of xdg-desktop-portal, for QT_QPA_PLATFORMTHEME=xdgdesktopportal.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "libasound2-plugins, fonts-dejavu-core, qt6-translations-l10n, qt6-gtk-platformtheme")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-xdgdesktopportal-platformtheme")
include(CPack)
