# SPDX-License-Identifier: MIT
# Sources of core: the settings store, the application state, number text and error codes.
list(APPEND KIVO_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AppState.h
  ${CMAKE_CURRENT_LIST_DIR}/KivoError.h
  ${CMAKE_CURRENT_LIST_DIR}/KivoError.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NumberText.h
  ${CMAKE_CURRENT_LIST_DIR}/NumberText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SettingsStore.h
  ${CMAKE_CURRENT_LIST_DIR}/SettingsStore.cpp
)
