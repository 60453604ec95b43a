# SPDX-License-Identifier: MIT
# Sources of system services: the platform bundle, message boxes, program end, instance lock, program start, data folder, fonts.
list(APPEND KIVO_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/DataDir.h
  ${CMAKE_CURRENT_LIST_DIR}/DataDir.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Fonts.h
  ${CMAKE_CURRENT_LIST_DIR}/Fonts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InstanceLock.h
  ${CMAKE_CURRENT_LIST_DIR}/InstanceLock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MessageBox.h
  ${CMAKE_CURRENT_LIST_DIR}/Platform.h
  ${CMAKE_CURRENT_LIST_DIR}/ProgramEnd.h
  ${CMAKE_CURRENT_LIST_DIR}/ProgramEnd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgramStarter.h
  ${CMAKE_CURRENT_LIST_DIR}/ProgramStarter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QtMessageBox.h
  ${CMAKE_CURRENT_LIST_DIR}/QtMessageBox.cpp
)
