# SPDX-License-Identifier: MIT
# Tests of the artwork drawn in code.
kivo_add_test(tst_Artwork ${CMAKE_CURRENT_LIST_DIR}/tst_Artwork.cpp)
target_compile_definitions(tst_Artwork PRIVATE KIVO_ICON_SVG="${CMAKE_SOURCE_DIR}/resources/kivo.svg")
kivo_add_test(tst_HelpBook ${CMAKE_CURRENT_LIST_DIR}/tst_HelpBook.cpp)
target_compile_definitions(tst_HelpBook PRIVATE KIVO_HELP_SOURCE_DIR="${CMAKE_SOURCE_DIR}/resources/help")
kivo_add_test(tst_DesktopEntry ${CMAKE_CURRENT_LIST_DIR}/tst_DesktopEntry.cpp)
target_compile_definitions(tst_DesktopEntry PRIVATE KIVO_DESKTOP_ENTRY="${CMAKE_SOURCE_DIR}/resources/kivo.desktop")
# The AppStream metainfo, checked by AppStream's own validator where it is
# installed (tools/install-deps.sh installs it).
find_program(KIVO_APPSTREAMCLI appstreamcli)
if(KIVO_APPSTREAMCLI)
  add_test(NAME tst_Metainfo COMMAND ${KIVO_APPSTREAMCLI} validate --no-net
    ${CMAKE_SOURCE_DIR}/resources/org.example.kivo.metainfo.xml)
else()
  message(STATUS "appstreamcli not found: the metainfo is not validated by CTest")
endif()
