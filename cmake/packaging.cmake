# The Debian package: `cpack -G DEB` in a build folder makes relcam_<version>_amd64.deb with both
# programs, the information texts, the desktop entry and its icon. The shared libraries it needs
# are read from the binaries (dpkg-shlibdeps, package dpkg-dev); Qt's platform plugins, the
# translations of Qt's dialogs and the fonts are loaded at run time and are named here.
# Like every Debian package it carries /usr/share/doc/relcam: the copyright in the
# machine-readable format and the changelog, compressed without a time stamp (gzip -9n) so
# that the same sources give the same package.
set(relcam_deb_doc ${PROJECT_SOURCE_DIR}/cmake/deb)
set(relcam_changelog_gz ${PROJECT_BINARY_DIR}/deb/changelog.gz)
add_custom_command(OUTPUT ${relcam_changelog_gz}
  COMMAND ${CMAKE_COMMAND} -E copy ${relcam_deb_doc}/changelog ${PROJECT_BINARY_DIR}/deb/changelog
  COMMAND gzip -9nf ${PROJECT_BINARY_DIR}/deb/changelog
  DEPENDS ${relcam_deb_doc}/changelog
  VERBATIM)
add_custom_target(relcam_changelog ALL DEPENDS ${relcam_changelog_gz})
install(FILES ${relcam_deb_doc}/copyright ${relcam_changelog_gz} DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME relcam)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "relcam")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Pictures of block letters moving at nearly the speed of light")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "relcam photographs, with a simulated pinhole camera, two words of 3-D block
letters on a checkered floor while the camera or the words move at a large
fraction of the speed of light. It shows what a camera would really record
(light-travel time, Lorentz contraction, aberration, Doppler colours,
brightness factor) and the classical picture for comparison. relcam-batch
runs the same experiment without a window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "relcam developers <relcam@relcam.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)  # (cpack would name the building machine's)
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, fonts-liberation")
set(CPACK_STRIP_FILES ON)
include(CPack)
