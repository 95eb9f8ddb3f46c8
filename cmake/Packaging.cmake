# SPDX-License-Identifier: GPL-3.0-or-later
# Installs like a desktop tool: the programs (their own rules), a desktop
# entry with its icon and AppStream metadata, manual pages, the
# documentation, and a Debian package of it all.
#
#   cmake -S . -B build-pkg -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DVERROLINK_BUILD_TESTS=OFF
#   cmake --build build-pkg && (cd build-pkg && cpack -G DEB)
#
# scripts/check-package.sh does this and runs the validators on the result.
# The prefix /usr puts the installation's settings defaults in /etc/xdg,
# where the settings of every user fall back to.

# The desktop entry's file name is the AppStream component id, so software
# centres find the one from the other.
set(VERROLINK_APP_ID com.quarntechnology.verrolink)
# Debian looks for a package's documentation, copyright and changelog under
# its package name.
set(VERROLINK_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/verrolink)

install(FILES ${PROJECT_SOURCE_DIR}/data/${VERROLINK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/${VERROLINK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/data/icons/verrolink.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(_size 48 256)
  install(FILES ${PROJECT_SOURCE_DIR}/data/icons/verrolink-${_size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps RENAME verrolink.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/config-file.md
              ${PROJECT_SOURCE_DIR}/docs/simulator.md ${PROJECT_SOURCE_DIR}/data/debian/copyright
        DESTINATION ${VERROLINK_DOC_DIR})

# Compressed without a name or time stamp (-n), so that the same sources
# give the same package.
function(verrolink_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND gzip -9 -n -c ${source} > ${output}
    DEPENDS ${source}
    VERBATIM)
endfunction()

set(_man_pages)
foreach(_program verrolink verrolink-cli verrolink-sim)
  set(_page ${CMAKE_BINARY_DIR}/man/${_program}.1.gz)
  verrolink_gzip(${PROJECT_SOURCE_DIR}/data/man/${_program}.1 ${_page})
  list(APPEND _man_pages ${_page})
endforeach()
set(_changelog ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz)
verrolink_gzip(${PROJECT_SOURCE_DIR}/data/debian/changelog ${_changelog})
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/man ${CMAKE_BINARY_DIR}/debian)
add_custom_target(verrolink_packaging_docs ALL DEPENDS ${_man_pages} ${_changelog})
install(FILES ${_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${_changelog} DESTINATION ${VERROLINK_DOC_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME verrolink)

set(CPACK_PACKAGE_NAME verrolink)
set(CPACK_PACKAGE_VENDOR "Quarn Technology")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configure, watch and calibrate Verro coil-based position sensors")
# Debian shows the long description as written: lines of at most 80
# characters, an empty line between paragraphs.
set(CPACK_PACKAGE_DESCRIPTION [[
VerroLink finds the serial port, identifies a Verro position sensor, reads
and changes its configuration, shows its output live as a strip chart, dial
and bar, checks the health of an installation and calibrates the sensor in
production.

verrolink-cli does the same from scripts: it keeps configurations in files,
compares sensors with them and copies them into the next sensor.
verrolink-sim serves a simulated sensor on a pseudo-terminal.]])
set(CPACK_PACKAGE_CONTACT "Quarn Technology <verrolink@quarn.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
# The settings defaults have an absolute destination (/etc/xdg).
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The first packaging of this upstream version; the number goes up with each
# change to the packaging alone, and its entry in data/debian/changelog.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# dpkg-shlibdeps adds the C and C++ runtimes. The Qt runtime is named here
# as well. On Debian 12 the X11 (xcb) and offscreen platform plugins that
# the window needs ship in libqt6gui6 itself; qt6-qpa-plugins holds only the
# VNC plugin, and Wayland sessions want qt6-wayland. The records database
# keeps its records in SQLite, or in PostgreSQL where one is set up.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The production records are kept in SQLite on every station, so its Qt
# driver is needed; the PostgreSQL driver only where a line shares a server.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libqt6serialport6 (>= 6.4), \
libqt6charts6 (>= 6.4), libqcoro6core0 (>= 0.8), libqt6sql6 (>= 6.4), libqt6sql6-sqlite (>= 6.4)")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libqt6sql6-psql (>= 6.4)")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-wayland")
# The settings defaults are the administrator's to change (and hold the
# advanced-mode word): an upgrade must not overwrite them.
file(WRITE ${CMAKE_BINARY_DIR}/debian/conffiles "${CMAKE_INSTALL_FULL_SYSCONFDIR}/xdg/Quarn Technology/VerroLink.ini\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/debian/conffiles)

# The changelog's newest entry names the package's version.
file(STRINGS ${PROJECT_SOURCE_DIR}/data/debian/changelog _newest LIMIT_COUNT 1)
if(NOT _newest MATCHES "^verrolink \\(${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}\\) ")
  message(WARNING "data/debian/changelog starts with \"${_newest}\", not the package's version "
                  "${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}: add an entry for it")
endif()
include(CPack)
