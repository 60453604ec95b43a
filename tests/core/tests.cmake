# SPDX-License-Identifier: MIT
# Tests of core.
kivo_add_test(test_numbertext core/NumberTextTest.cpp)
kivo_add_test(test_settingsstore core/SettingsStoreTest.cpp)
