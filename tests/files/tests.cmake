# SPDX-License-Identifier: MIT
# Tests of the drive, folder and file lists.
set(KIVO_LISTS_FIXTURE ${CMAKE_CURRENT_LIST_DIR}/ListFixture.h ${CMAKE_CURRENT_LIST_DIR}/ListFixture.cpp)
kivo_add_test(tst_FileListBox ${CMAKE_CURRENT_LIST_DIR}/tst_FileListBox.cpp ${KIVO_LISTS_FIXTURE})
kivo_add_test(tst_DirListBox ${CMAKE_CURRENT_LIST_DIR}/tst_DirListBox.cpp ${KIVO_LISTS_FIXTURE})
kivo_add_test(tst_DriveListBox ${CMAKE_CURRENT_LIST_DIR}/tst_DriveListBox.cpp ${KIVO_LISTS_FIXTURE})
