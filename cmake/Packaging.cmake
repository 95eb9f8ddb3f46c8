# SPDX-License-Identifier: GPL-3.0-or-later
# Installs like a desktop tool: the programs (their own rules), a desktop
# entry and icon, the documentation, and a Debian package of it all.
#
#   cmake -S . -B build-pkg -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DVERROLINK_BUILD_TESTS=OFF
#   cmake --build build-pkg && (cd build-pkg && cpack -G DEB)
#
# The prefix /usr puts the installation's settings defaults in /etc/xdg,
# where the settings of every user fall back to.

install(FILES ${PROJECT_SOURCE_DIR}/data/verrolink.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/icons/verrolink.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(_size 48 256)
  install(FILES ${PROJECT_SOURCE_DIR}/data/icons/verrolink-${_size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps RENAME verrolink.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/config-file.md
              ${PROJECT_SOURCE_DIR}/docs/simulator.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME verrolink)
set(CPACK_PACKAGE_VENDOR "Quarn Technology")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Configure, watch and calibrate Verro coil-based position sensors")
set(CPACK_PACKAGE_DESCRIPTION
    "VerroLink finds the serial port, identifies the sensor, reads and changes its configuration, \
shows its output live, checks its health and calibrates it in production. verrolink-cli does the \
same from scripts: it keeps configurations in files, compares sensors with them and copies them \
into the next sensor. verrolink-sim serves a simulated sensor on a pseudo-terminal.")
set(CPACK_PACKAGE_CONTACT "Quarn Technology <verrolink@quarn.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
# The settings defaults have an absolute destination (/etc/xdg).
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps adds the C and C++ runtimes. The Qt runtime is named here
# as well. On Debian 12 the X11 (xcb) and offscreen platform plugins that
# the window needs ship in libqt6gui6 itself; qt6-qpa-plugins holds only the
# VNC plugin, and Wayland sessions want qt6-wayland.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The production records are kept in SQLite on every station, so its Qt
# driver is needed; the PostgreSQL driver only where a line shares a server.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libqt6serialport6 (>= 6.4), \
libqt6sql6 (>= 6.4), libqt6sql6-sqlite (>= 6.4)")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libqt6sql6-psql (>= 6.4)")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-wayland")
# The settings defaults are the administrator's to change (and hold the
# advanced-mode word): an upgrade must not overwrite them.
file(WRITE ${CMAKE_BINARY_DIR}/debian/conffiles "${CMAKE_INSTALL_FULL_SYSCONFDIR}/xdg/Quarn Technology/VerroLink.ini\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/debian/conffiles)
include(CPack)
