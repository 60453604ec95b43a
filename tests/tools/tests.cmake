# SPDX-License-Identifier: MIT
# tools/check-includes: the real tree must pass, and a fixture tree made by
# the test script must give the expected reports.
add_test(NAME tst_CheckIncludesTree
  COMMAND ${CMAKE_SOURCE_DIR}/tools/check-includes ${CMAKE_SOURCE_DIR})
add_test(NAME tst_CheckIncludesFixture
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/tst_CheckIncludes.sh ${CMAKE_SOURCE_DIR}/tools/check-includes)
