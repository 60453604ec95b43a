# SPDX-License-Identifier: MIT
# Sources of the file-system layer: drives, folders, file patterns, the drive, folder and file lists.
list(APPEND KIVO_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/DirListBox.h
  ${CMAKE_CURRENT_LIST_DIR}/DirListBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DriveListBox.h
  ${CMAKE_CURRENT_LIST_DIR}/DriveListBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Drives.h
  ${CMAKE_CURRENT_LIST_DIR}/Drives.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileListBox.h
  ${CMAKE_CURRENT_LIST_DIR}/FileListBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FilePattern.h
  ${CMAKE_CURRENT_LIST_DIR}/FilePattern.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileSystem.h
  ${CMAKE_CURRENT_LIST_DIR}/FileSystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FolderAccess.h
  ${CMAKE_CURRENT_LIST_DIR}/FolderAccess.cpp
)
