# SPDX-License-Identifier: MIT
# Tests of the routines the windows share, on the program started in-process.
kivo_add_test(tst_SharedRoutines ${CMAKE_CURRENT_LIST_DIR}/tst_SharedRoutines.cpp)
kivo_add_test(tst_SaveTarget ${CMAKE_CURRENT_LIST_DIR}/tst_SaveTarget.cpp)
