# SPDX-License-Identifier: MIT
# Tests of lists.
set(KIVO_LISTS_FIXTURE ${CMAKE_CURRENT_LIST_DIR}/lists/ListFixture.h ${CMAKE_CURRENT_LIST_DIR}/lists/ListFixture.cpp)
kivo_add_test(tst_FileListBox ${CMAKE_CURRENT_LIST_DIR}/lists/tst_FileListBox.cpp ${KIVO_LISTS_FIXTURE})
kivo_add_test(tst_DirListBox ${CMAKE_CURRENT_LIST_DIR}/lists/tst_DirListBox.cpp ${KIVO_LISTS_FIXTURE})
kivo_add_test(tst_DriveListBox ${CMAKE_CURRENT_LIST_DIR}/lists/tst_DriveListBox.cpp ${KIVO_LISTS_FIXTURE})
