# The Linux program's documents (manual page, desktop entry, copyright, changelog) and the Debian
# package made of them and the hack: cmake --build BUILD --target deb writes
# BUILD/zerpo_<version>_<arch>.deb. Included once the hack's install rules exist.
include(GNUInstallDirs)
set(ZERPO_DEB_DIR ${PROJECT_SOURCE_DIR}/packaging/debian)
set(ZERPO_LINUX_DIR ${PROJECT_SOURCE_DIR}/packaging/linux)
set(ZERPO_DOC_BUILD ${CMAKE_BINARY_DIR}/doc)

# Debian wants manual pages and changelogs compressed to the maximum and without a time stamp,
# so that the same sources make the same package. Made while configuring, so that installing
# after building only the program finds them.
function(zerpo_gzip source output)
  execute_process(COMMAND gzip -9 -n -c ${source} OUTPUT_FILE ${output} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip failed on ${source}")
  endif()
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
endfunction()
# The page names the files where the package puts them.
if(IS_ABSOLUTE "${ZERPO_MODULES_DIR}")
  set(ZERPO_MAN_MODULES_DIR "${ZERPO_MODULES_DIR}")
else()
  set(ZERPO_MAN_MODULES_DIR "/usr/${ZERPO_MODULES_DIR}")
endif()
string(REPLACE "-" "\\-" ZERPO_MAN_MODULES_DIR "${ZERPO_MAN_MODULES_DIR}")  # \- prints "-" as typed
configure_file(${ZERPO_LINUX_DIR}/zerpo.6.in ${ZERPO_DOC_BUILD}/zerpo.6 @ONLY)
zerpo_gzip(${ZERPO_DOC_BUILD}/zerpo.6 ${ZERPO_DOC_BUILD}/zerpo.6.gz)
zerpo_gzip(${ZERPO_DEB_DIR}/changelog ${ZERPO_DOC_BUILD}/changelog.gz)

install(FILES ${ZERPO_DOC_BUILD}/zerpo.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${ZERPO_LINUX_DIR}/zerpo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications/screensavers)
install(FILES ${ZERPO_DEB_DIR}/copyright ${ZERPO_DOC_BUILD}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zerpo)

# The package: everything the install rules above and the hack's put under /usr, the program
# stripped, its Depends worked out by dpkg-shlibdeps from the libraries it links.
set(ZERPO_DEB_MAINTAINER "Zerpo developers <zerpo@example.org>" CACHE STRING
    "The Maintainer field of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zerpo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_OUTPUT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackConfig.cmake)
set(CPACK_SOURCE_OUTPUT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackSourceConfig.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ZERPO_DEB_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Every text of the dialogs is Japanese: a font that has its glyphs (fonts-japanese-gothic is what
# Debian's Japanese Gothic fonts provide).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xscreensaver, fonts-ipafont-gothic | fonts-japanese-gothic")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "screen saver with flying fish and clouds in a black sky
Zerpo is an animated screen saver. Three cartoon flying fish sway along
sine paths while they cross a black sky and five clouds drift by. Once a
minute a small fish may dash across; click it and the sky turns navy.
.
This package holds the XScreenSaver hack, its description for
xscreensaver-settings, a manual page and the screen saver entry that
MATE's and XFCE's screen saver settings list. On other desktops
(GNOME, KDE Plasma, sway) `zerpo --when-idle` starts the show when the
session is idle.")
include(CPack)

add_custom_target(deb
  COMMAND ${CMAKE_CPACK_COMMAND} --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake -G DEB -C $<CONFIG>
  DEPENDS zerpo
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Packing ${CMAKE_BINARY_DIR}/zerpo_${PROJECT_VERSION}_<arch>.deb"
  USES_TERMINAL VERBATIM)
