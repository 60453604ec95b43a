# SPDX-License-Identifier: MIT
# Test doubles, the fixture that starts the program in-process, and the
# argument recorder that tests start as a real editor program.
add_executable(kivo_argument_recorder ${CMAKE_CURRENT_LIST_DIR}/ArgumentRecorder.cpp)
set_target_properties(kivo_argument_recorder PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)

add_library(kivo_testsupport STATIC
  ${CMAKE_CURRENT_LIST_DIR}/TestDoubles.h
  ${CMAKE_CURRENT_LIST_DIR}/ProgramFixture.h
  ${CMAKE_CURRENT_LIST_DIR}/ProgramFixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecordingEditor.h
  ${CMAKE_CURRENT_LIST_DIR}/RecordingEditor.cpp
)
target_link_libraries(kivo_testsupport PUBLIC kivo_lib Qt6::Test)
target_compile_definitions(kivo_testsupport PRIVATE KIVO_ARGUMENT_RECORDER="$<TARGET_FILE:kivo_argument_recorder>")
# The tests read the build tree's data folder by its path; the program does not.
target_compile_definitions(kivo_testsupport PUBLIC KIVO_BUILD_DATA_DIR="${KIVO_BUILD_DATA_DIR}")
add_dependencies(kivo_testsupport kivo_argument_recorder)
