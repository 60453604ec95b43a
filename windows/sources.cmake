# SPDX-License-Identifier: MIT
# Sources of the windows, one class per window.
list(APPEND KIVO_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/App.h
  ${CMAKE_CURRENT_LIST_DIR}/App.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Form.h
  ${CMAKE_CURRENT_LIST_DIR}/Form.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmAbout.h
  ${CMAKE_CURRENT_LIST_DIR}/frmAbout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmEdit.h
  ${CMAKE_CURRENT_LIST_DIR}/frmEdit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmEdit_Save.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmFullWindow.h
  ${CMAKE_CURRENT_LIST_DIR}/frmFullWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmMain.h
  ${CMAKE_CURRENT_LIST_DIR}/frmMain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmMain_Files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmMain_Drops.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmMain_Help.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmMain_Keys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmMain_Lists.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmMain_Editor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmMain_Options.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmMain_Paging.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmMain_Picture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmMain_CommandLine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmMain_Startup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmMyList.h
  ${CMAKE_CURRENT_LIST_DIR}/frmMyList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmOption.h
  ${CMAKE_CURRENT_LIST_DIR}/frmOption.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmQuick.h
  ${CMAKE_CURRENT_LIST_DIR}/frmQuick.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmSelectFile.h
  ${CMAKE_CURRENT_LIST_DIR}/frmSelectFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmSize.h
  ${CMAKE_CURRENT_LIST_DIR}/frmSize.cpp
)
