# The telvane executable, its installation (desktop entry, icons) and the Debian package.
include(GNUInstallDirs)

add_executable(telvane ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(telvane PRIVATE telvane_gui telvane_warnings)
install(TARGETS telvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# telvane-cli installs itself and its man page (src/cli).

install(FILES ${PROJECT_SOURCE_DIR}/res/telvane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 32 48 128)
  install(FILES ${PROJECT_SOURCE_DIR}/res/icons/telvane-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME telvane.png)
endforeach()

# The developer's screenshot driver (scripts/screenshot.sh); never installed.
add_executable(telvane-screenshot EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/scripts/screenshot_driver.cpp)
target_link_libraries(telvane-screenshot PRIVATE telvane_gui telvane_warnings)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME telvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Telvane developers")
set(CPACK_PACKAGE_CONTACT "Telvane developers <telvane@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop phone explorer over the Gammu library")
set(CPACK_PACKAGE_DESCRIPTION
    "Telvane looks into a mobile phone on a serial link: phonebook and call registers, SMS messages and \
centres, identification, WAP bookmarks, the clock, ringtones, the Nokia netmonitor and self tests. \
telvane-cli does the same from the command line.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
# The libraries come from dpkg-shlibdeps where it is installed; the platform plugins never do.
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins (>= 6.4)")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libgammu8 (>= 1.42), libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), \
libqt6printsupport6 (>= 6.4), qt6-qpa-plugins (>= 6.4)")
endif()
include(CPack)
