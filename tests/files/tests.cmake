# SPDX-License-Identifier: MIT
# Tests of the drive, folder and file lists.
set(KIVO_LISTS_FIXTURE ${CMAKE_CURRENT_LIST_DIR}/ListFixture.h ${CMAKE_CURRENT_LIST_DIR}/ListFixture.cpp)
kivo_add_test(tst_FileListBox ${CMAKE_CURRENT_LIST_DIR}/tst_FileListBox.cpp ${KIVO_LISTS_FIXTURE})
kivo_add_test(tst_DirListBox ${CMAKE_CURRENT_LIST_DIR}/tst_DirListBox.cpp ${KIVO_LISTS_FIXTURE})
kivo_add_test(tst_DriveListBox ${CMAKE_CURRENT_LIST_DIR}/tst_DriveListBox.cpp ${KIVO_LISTS_FIXTURE})
kivo_add_test(tst_NaturalOrder ${CMAKE_CURRENT_LIST_DIR}/tst_NaturalOrder.cpp ${KIVO_LISTS_FIXTURE})
kivo_add_test(tst_FolderListing ${CMAKE_CURRENT_LIST_DIR}/tst_FolderListing.cpp ${KIVO_LISTS_FIXTURE})

# Tests of the file operations: renaming without replacing, the
# file-operation service and its dialogs.
kivo_add_test(tst_RenameNoReplace ${CMAKE_CURRENT_LIST_DIR}/tst_RenameNoReplace.cpp)
kivo_add_test(tst_CopyNoReplace ${CMAKE_CURRENT_LIST_DIR}/tst_CopyNoReplace.cpp)
set(KIVO_FILES_FIXTURES
  ${CMAKE_CURRENT_LIST_DIR}/ImmutableFile.h
  ${CMAKE_CURRENT_LIST_DIR}/ImmutableFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TrashFolder.h
  ${CMAKE_CURRENT_LIST_DIR}/TrashFolder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TrashHome.h
  ${CMAKE_CURRENT_LIST_DIR}/TrashHome.cpp
)
kivo_add_test(tst_FileOperationService ${CMAKE_CURRENT_LIST_DIR}/tst_FileOperationService.cpp
  ${KIVO_FILES_FIXTURES})
kivo_add_test(tst_QtFilePrompts ${CMAKE_CURRENT_LIST_DIR}/tst_QtFilePrompts.cpp)
