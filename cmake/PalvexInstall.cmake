# Installation as a normal Linux program (GNUInstallDirs) and the Debian package
# built from it by CPack: scripts/package.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(palvex_packaging ${PROJECT_SOURCE_DIR}/packaging)

# The device library with its C header, a pkg-config file and a CMake package,
# so that a lab can write its own program against palvex/device.h.
install(TARGETS PalvexDevice EXPORT PalvexDeviceTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT development
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${PROJECT_SOURCE_DIR}/device/include/palvex/device.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/palvex COMPONENT development)
install(EXPORT PalvexDeviceTargets NAMESPACE Palvex::
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/PalvexDevice COMPONENT development)
configure_package_config_file(${palvex_packaging}/PalvexDeviceConfig.cmake.in
  ${PROJECT_BINARY_DIR}/PalvexDeviceConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/PalvexDevice)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/PalvexDeviceConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/PalvexDeviceConfig.cmake
  ${PROJECT_BINARY_DIR}/PalvexDeviceConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/PalvexDevice COMPONENT development)
file(RELATIVE_PATH PALVEX_PC_TO_PREFIX "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
string(REGEX REPLACE "/$" "" PALVEX_PC_TO_PREFIX "${PALVEX_PC_TO_PREFIX}")
configure_file(${palvex_packaging}/PalvexDevice.pc.in ${PROJECT_BINARY_DIR}/PalvexDevice.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/PalvexDevice.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)

# The programs. The library sits in the system's library folder, found without a run path.
set(palvex_programs palvexctl palvex-emulator)
if(PALVEX_BUILD_APP)
  list(APPEND palvex_programs PalvexPro palvex)
endif()
install(TARGETS ${palvex_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)

# Manual pages made at build time from the tools' own --help texts.
find_program(HELP2MAN help2man)
if(HELP2MAN)
  set(palvex_manpages)
  set(palvexctl_summary "command-line front end of the Palvex myometer's device library")
  set(palvex_summary "the jobs of PalvexPRO without its windows")
  set(PalvexPro_summary "desktop program of the Palvex myometer")
  set(palvex-emulator_summary "simulated Palvex myometer on a pseudo-terminal")
  foreach(tool palvexctl palvex PalvexPro palvex-emulator)
    if(NOT TARGET ${tool})
      continue()
    endif()
    set(page ${PROJECT_BINARY_DIR}/man/${tool}.1.gz)
    add_custom_command(OUTPUT ${page}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
      COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
        ${HELP2MAN} --no-info --no-discard-stderr --section=1
        --version-string=${PROJECT_VERSION}
        "--name=${${tool}_summary}" --output=${PROJECT_BINARY_DIR}/man/${tool}.1
        $<TARGET_FILE:${tool}>
      COMMAND gzip -9nf ${PROJECT_BINARY_DIR}/man/${tool}.1
      DEPENDS ${tool}
      COMMENT "Writing the manual page of ${tool}"
      VERBATIM)
    list(APPEND palvex_manpages ${page})
  endforeach()
  add_custom_target(palvex_manpages ALL DEPENDS ${palvex_manpages})
  install(FILES ${palvex_manpages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT runtime)
else()
  message(STATUS "help2man not found: no manual pages")
endif()

install(FILES ${palvex_packaging}/bash-completion/palvexctl
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions COMPONENT runtime)
if(PALVEX_BUILD_APP)
  install(FILES ${palvex_packaging}/bash-completion/palvex
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions COMPONENT runtime)

  # Desktop entry, icon in every size a menu asks for, and the database file type.
  install(FILES ${palvex_packaging}/linux/com.velorantis.PalvexPro.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT runtime)
  install(FILES ${palvex_packaging}/linux/com.velorantis.PalvexPro.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages COMPONENT runtime)
  install(FILES ${palvex_packaging}/linux/palvexpro.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT runtime)
  find_program(RSVG_CONVERT rsvg-convert)
  if(RSVG_CONVERT)
    set(palvex_icons)
    foreach(size 16 32 48 64 128 256)
      set(icon ${PROJECT_BINARY_DIR}/icons/${size}x${size}/palvexpro.png)
      add_custom_command(OUTPUT ${icon}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/${size}x${size}
        COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${icon}
          ${palvex_packaging}/linux/palvexpro.svg
        DEPENDS ${palvex_packaging}/linux/palvexpro.svg)
      list(APPEND palvex_icons ${icon})
      install(FILES ${icon}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        COMPONENT runtime)
    endforeach()
    add_custom_target(palvex_icons ALL DEPENDS ${palvex_icons})
  else()
    message(STATUS "rsvg-convert not found: the icon is installed as SVG only")
  endif()
endif()

# The udev rule goes where udev reads packaged rules when the prefix is /usr (the
# package); any other prefix keeps it under share/palvex/udev for the user to copy.
# The prefix is decided at install time, as CPack installs into /usr.
set(palvex_udev_rule ${palvex_packaging}/linux/60-palvex-myometer.rules)
install(CODE "
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    file(INSTALL DESTINATION /lib/udev/rules.d TYPE FILE FILES \"${palvex_udev_rule}\")
  else()
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/palvex/udev\"
         TYPE FILE FILES \"${palvex_udev_rule}\")
  endif()" COMPONENT runtime)
# Debian's documentation folder: the copyright notice and the compressed changelog.
set(palvex_docdir ${CMAKE_INSTALL_DATADIR}/doc/palvexpro)
set(palvex_changelog ${PROJECT_BINARY_DIR}/changelog.Debian.gz)
add_custom_command(OUTPUT ${palvex_changelog}
  COMMAND gzip -9nc ${palvex_packaging}/debian/changelog > ${palvex_changelog}
  DEPENDS ${palvex_packaging}/debian/changelog)
add_custom_target(palvex_changelog ALL DEPENDS ${palvex_changelog})
install(FILES ${palvex_packaging}/debian/copyright ${palvex_changelog}
  DESTINATION ${palvex_docdir} COMPONENT runtime)

# One Debian package with everything above.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME palvexpro)
set(CPACK_PACKAGE_VENDOR Velorantis)
set(CPACK_PACKAGE_CONTACT "Palvex developers <palvex@velorantis.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop software for the Palvex myometer")
set(CPACK_PACKAGE_DESCRIPTION
  "PalvexPRO keeps a database of subjects, objects, patterns and protocols,\n\
uploads protocols to the Palvex myometer over its USB serial port, downloads\n\
its measurements, and browses, graphs and reports them. The package also\n\
holds palvexctl and palvex for scripted work, the simulated device\n\
palvex-emulator and the device library with its C header.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://velorantis.invalid/palvex")
# Qt finds its SQLite driver as a plug-in, which dpkg-shlibdeps cannot see.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  ${palvex_packaging}/debian/postinst ${palvex_packaging}/debian/postrm
  ${palvex_packaging}/debian/triggers)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
