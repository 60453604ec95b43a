# SPDX-License-Identifier: MIT
# Tests of the system services.
kivo_add_test(tst_Printer ${CMAKE_CURRENT_LIST_DIR}/tst_Printer.cpp)
kivo_add_test(tst_ProgramStarter ${CMAKE_CURRENT_LIST_DIR}/tst_ProgramStarter.cpp)
kivo_add_test(tst_SessionEnd ${CMAKE_CURRENT_LIST_DIR}/tst_SessionEnd.cpp)
kivo_add_test(tst_DataDir ${CMAKE_CURRENT_LIST_DIR}/tst_DataDir.cpp)
