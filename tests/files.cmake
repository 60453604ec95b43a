# SPDX-License-Identifier: MIT
# Tests of the file operations: renaming without replacing, the file-operation service and its dialogs.
kivo_add_test(tst_RenameNoReplace ${CMAKE_CURRENT_LIST_DIR}/files/tst_RenameNoReplace.cpp)
set(KIVO_FILES_FIXTURES
  ${CMAKE_CURRENT_LIST_DIR}/files/ImmutableFile.h
  ${CMAKE_CURRENT_LIST_DIR}/files/ImmutableFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/files/TrashFolder.h
  ${CMAKE_CURRENT_LIST_DIR}/files/TrashFolder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/files/TrashHome.h
  ${CMAKE_CURRENT_LIST_DIR}/files/TrashHome.cpp
)
kivo_add_test(tst_FileOperationService ${CMAKE_CURRENT_LIST_DIR}/files/tst_FileOperationService.cpp
  ${KIVO_FILES_FIXTURES})
kivo_add_test(tst_QtFilePrompts ${CMAKE_CURRENT_LIST_DIR}/files/tst_QtFilePrompts.cpp)
