# SPDX-License-Identifier: MIT
# Sources of the modules: the shared routines, grouped by what they do.
list(APPEND KIVO_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/DragModes.h
  ${CMAKE_CURRENT_LIST_DIR}/DragModes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditWindowView.h
  ${CMAKE_CURRENT_LIST_DIR}/EditWindowView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditorLaunch.h
  ${CMAKE_CURRENT_LIST_DIR}/EditorLaunch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Effects.h
  ${CMAKE_CURRENT_LIST_DIR}/Effects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Events.h
  ${CMAKE_CURRENT_LIST_DIR}/Events.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EventRecovery.h
  ${CMAKE_CURRENT_LIST_DIR}/EventRecovery.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Grid.h
  ${CMAKE_CURRENT_LIST_DIR}/Grid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IconMask.h
  ${CMAKE_CURRENT_LIST_DIR}/IconMask.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PageLoader.h
  ${CMAKE_CURRENT_LIST_DIR}/PageLoader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Paths.h
  ${CMAKE_CURRENT_LIST_DIR}/Paths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PictureWindowView.h
  ${CMAKE_CURRENT_LIST_DIR}/PictureWindowView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SaveTarget.h
  ${CMAKE_CURRENT_LIST_DIR}/SaveTarget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowPositions.h
  ${CMAKE_CURRENT_LIST_DIR}/WindowPositions.cpp
)
