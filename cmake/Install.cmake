# What an installed game is, under one prefix (/usr for the package, anywhere for
# `cmake --install build/X --prefix P`): the executable in bin/, its content in
# share/pitch-duel/ (found from bin/ at run time, so the prefix can move), the desktop's entry,
# icons and metainfo, the manual, the licence and the notices of the code shipped in it.
set(PD_HOMEPAGE "https://pitch-duel.example.org" CACHE STRING
    "The game's home page; the metainfo's screenshot is expected at <page>/screenshots/")
set(PD_MAINTAINER "Pitch Duel developers <maintainers@pitch-duel.example.org>" CACHE STRING
    "Who the package names as its maintainer")
set(PD_APP_ID "org.example.PitchDuel")
set(PD_DIST "${CMAKE_SOURCE_DIR}/dist")

install(TARGETS pitch-duel RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY "${PD_CONTENT_DIR}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/pitch-duel")
install(FILES "${PD_DIST}/pitch-duel.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
configure_file("${PD_DIST}/metainfo.xml.in" "${CMAKE_BINARY_DIR}/dist/${PD_APP_ID}.metainfo.xml"
               @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/dist/${PD_APP_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${PD_DIST}/pitch-duel.6" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
# Debian looks for a package's licences in one "copyright" file: ours and the notices, joined.
file(READ "${CMAKE_SOURCE_DIR}/LICENSE" pd_license)
file(READ "${CMAKE_SOURCE_DIR}/THIRD-PARTY-NOTICES" pd_notices)
file(WRITE "${CMAKE_BINARY_DIR}/dist/copyright" "Pitch Duel\n\n${pd_license}\n\n${pd_notices}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             "${CMAKE_SOURCE_DIR}/LICENSE" "${CMAKE_SOURCE_DIR}/THIRD-PARTY-NOTICES")
install(FILES "${CMAKE_SOURCE_DIR}/LICENSE" "${CMAKE_SOURCE_DIR}/THIRD-PARTY-NOTICES"
              "${CMAKE_BINARY_DIR}/dist/copyright"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/pitch-duel")

# The icon: one drawing, rendered to a PNG for each size of the icon theme.
install(FILES "${PD_DIST}/pitch-duel.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
find_program(PD_RSVG_CONVERT rsvg-convert)
if(PD_RSVG_CONVERT)
  set(icons "")
  foreach(size 16 24 32 48 64 128 256 512)
    set(png "${CMAKE_BINARY_DIR}/dist/icons/${size}x${size}/pitch-duel.png")
    add_custom_command(OUTPUT "${png}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/dist/icons/${size}x${size}"
      COMMAND "${PD_RSVG_CONVERT}" -w ${size} -h ${size} -o "${png}" "${PD_DIST}/pitch-duel.svg"
      DEPENDS "${PD_DIST}/pitch-duel.svg"
      COMMENT "Drawing the ${size}x${size} icon"
      VERBATIM)
    list(APPEND icons "${png}")
    install(FILES "${png}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
  endforeach()
  add_custom_target(pd_icons ALL DEPENDS ${icons})
else()
  message(STATUS "rsvg-convert not found (librsvg2-bin): only the scalable icon is installed")
endif()

# cpack -G DEB: the package's dependencies are read from the shared libraries the executable
# links; what it opens at run time without linking is named here.
set(CPACK_PACKAGE_NAME "pitch-duel")
set(CPACK_PACKAGE_VENDOR "Pitch Duel developers")
set(CPACK_PACKAGE_CONTACT "${PD_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Steer your footballer against a computer opponent, a keeper in each goal, with power\n"
    "cards, a versus mode, a knockout tournament, challenges and a coin economy.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${PD_HOMEPAGE}")
set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL opens OpenGL by name (software rendering where there is no driver); the interface's font
# is read from the system; the sound mixer and libcurl are opened by name when first needed,
# so the linked libraries do not name them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libgl1, libgl1-mesa-dri, fonts-dejavu-core, libsdl2-mixer-2.0-0, libcurl4")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libegl1")
include(CPack)

# The desktop entry and the metainfo are checked with the tools the desktops' own checks use.
if(PD_TESTS)
  find_program(PD_DESKTOP_FILE_VALIDATE desktop-file-validate)
  find_program(PD_APPSTREAMCLI appstreamcli)
  if(PD_DESKTOP_FILE_VALIDATE)
    add_test(NAME desktop_entry
             COMMAND "${PD_DESKTOP_FILE_VALIDATE}" "${PD_DIST}/pitch-duel.desktop")
  endif()
  if(PD_APPSTREAMCLI)
    # --no-net: the tests never reach out; the screenshot is published with the release.
    add_test(NAME metainfo COMMAND "${PD_APPSTREAMCLI}" validate --no-net
             "${CMAKE_BINARY_DIR}/dist/${PD_APP_ID}.metainfo.xml")
  endif()
endif()
