# SPDX-License-Identifier: MIT
# Sources of the file-system layer: drives, folders, file patterns, the drive, folder and file lists, and
# the file operations (rename without replacing, the file-operation service).
list(APPEND KIVO_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/DirListBox.h
  ${CMAKE_CURRENT_LIST_DIR}/DirListBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DriveListBox.h
  ${CMAKE_CURRENT_LIST_DIR}/DriveListBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Drives.h
  ${CMAKE_CURRENT_LIST_DIR}/Drives.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CopyNoReplace.h
  ${CMAKE_CURRENT_LIST_DIR}/CopyNoReplace.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileListBox.h
  ${CMAKE_CURRENT_LIST_DIR}/FileListBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileOperationService.h
  ${CMAKE_CURRENT_LIST_DIR}/FileOperationService.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileOperations.h
  ${CMAKE_CURRENT_LIST_DIR}/FileAttributes.h
  ${CMAKE_CURRENT_LIST_DIR}/FileAttributes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FilePattern.h
  ${CMAKE_CURRENT_LIST_DIR}/FilePattern.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileProgress.h
  ${CMAKE_CURRENT_LIST_DIR}/FilePrompts.h
  ${CMAKE_CURRENT_LIST_DIR}/FileSystem.h
  ${CMAKE_CURRENT_LIST_DIR}/FileSystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FolderAccess.h
  ${CMAKE_CURRENT_LIST_DIR}/FolderAccess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FolderListing.h
  ${CMAKE_CURRENT_LIST_DIR}/FolderListing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NaturalOrder.h
  ${CMAKE_CURRENT_LIST_DIR}/NaturalOrder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RenameNoReplace.h
  ${CMAKE_CURRENT_LIST_DIR}/RenameNoReplace.cpp
)
