# SPDX-License-Identifier: MIT
# The AppStream metainfo and the Debian package (cpack -G DEB).

set(KIVO_METAINFO ${CMAKE_CURRENT_LIST_DIR}/org.example.kivo.metainfo.xml)
# Software centres show the newest release of the metainfo as the program's
# version, so it must be this project's version.
file(READ ${KIVO_METAINFO} KIVO_METAINFO_TEXT)
string(FIND "${KIVO_METAINFO_TEXT}" "<release version=\"${PROJECT_VERSION}\"" KIVO_METAINFO_RELEASE)
if(KIVO_METAINFO_RELEASE EQUAL -1)
  message(FATAL_ERROR "${KIVO_METAINFO} has no <release version=\"${PROJECT_VERSION}\">: add the release")
endif()
install(FILES ${KIVO_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The licence, where Debian packages keep theirs.
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kivo RENAME copyright)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kivo)
set(CPACK_PACKAGE_VENDOR "The KIVO authors")
set(CPACK_PACKAGE_CONTACT "The KIVO authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer and manager for picture and sound files")
# Lines of the long description, each shorter than 80 columns as Debian asks.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "KIVO shows the pictures and sounds of a folder as pages of thumbnails,"
  "with a Japanese user interface. It reads BMP, DIB, ICO, CUR, WMF, EMF,"
  "GIF and JPEG pictures and plays WAV sounds, shows pictures at real size"
  "or as a slide show, and keeps lists of favourite files and folders.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The same as `cmake --install --strip`: the package holds no debugging symbols.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The KIVO authors")
# dpkg-shlibdeps adds the libraries the program links (Qt 6, libsndfile,
# libpulse and theirs); the user interface font is named here, since nothing
# links it: IPA Gothic, or Noto Sans CJK where that is installed instead.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic | fonts-noto-cjk")
include(CPack)
