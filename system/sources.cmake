# SPDX-License-Identifier: MIT
# Sources of system services: the platform bundle, message boxes, the file-operation dialogs, program end,
# instance lock, program start, data folder, fonts, printing, opening web pages, the help window, the
# clipboard and the save dialog.
list(APPEND KIVO_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Clipboard.h
  ${CMAKE_CURRENT_LIST_DIR}/DataDir.h
  ${CMAKE_CURRENT_LIST_DIR}/DataDir.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Fonts.h
  ${CMAKE_CURRENT_LIST_DIR}/Fonts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HelpWindow.h
  ${CMAKE_CURRENT_LIST_DIR}/HelpWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InstanceLock.h
  ${CMAKE_CURRENT_LIST_DIR}/InstanceLock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MessageBox.h
  ${CMAKE_CURRENT_LIST_DIR}/Platform.h
  ${CMAKE_CURRENT_LIST_DIR}/Printer.h
  ${CMAKE_CURRENT_LIST_DIR}/Printer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgramEnd.h
  ${CMAKE_CURRENT_LIST_DIR}/ProgramEnd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SessionEnd.h
  ${CMAKE_CURRENT_LIST_DIR}/SessionEnd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommandLine.h
  ${CMAKE_CURRENT_LIST_DIR}/CommandLine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StartChannel.h
  ${CMAKE_CURRENT_LIST_DIR}/StartChannel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QtFileProgress.h
  ${CMAKE_CURRENT_LIST_DIR}/QtFileProgress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QtFilePrompts.h
  ${CMAKE_CURRENT_LIST_DIR}/QtFilePrompts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgramStarter.h
  ${CMAKE_CURRENT_LIST_DIR}/ProgramStarter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QtMessageBox.h
  ${CMAKE_CURRENT_LIST_DIR}/QtMessageBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UrlOpener.h
  ${CMAKE_CURRENT_LIST_DIR}/UrlOpener.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QtClipboard.h
  ${CMAKE_CURRENT_LIST_DIR}/QtClipboard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QtSaveDialog.h
  ${CMAKE_CURRENT_LIST_DIR}/QtSaveDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SaveDialog.h
)
