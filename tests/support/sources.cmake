# SPDX-License-Identifier: MIT
# Test doubles and the fixture that starts the program in-process.
add_library(kivo_testsupport STATIC
  ${CMAKE_CURRENT_LIST_DIR}/TestDoubles.h
  ${CMAKE_CURRENT_LIST_DIR}/ProgramFixture.h
  ${CMAKE_CURRENT_LIST_DIR}/ProgramFixture.cpp
)
target_link_libraries(kivo_testsupport PUBLIC kivo_lib Qt6::Test)
