# SPDX-License-Identifier: MIT
# Tests of core.
kivo_add_test(tst_NumberText ${CMAKE_CURRENT_LIST_DIR}/tst_NumberText.cpp)
kivo_add_test(tst_SettingsStore ${CMAKE_CURRENT_LIST_DIR}/tst_SettingsStore.cpp)
