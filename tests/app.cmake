# SPDX-License-Identifier: MIT
# Tests of the whole program in-process.
add_executable(kivo_instance_probe app/InstanceProbe.cpp)
target_link_libraries(kivo_instance_probe PRIVATE kivo_lib kivo_testsupport)
set_target_properties(kivo_instance_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)

kivo_add_test(test_startup app/StartupTest.cpp)
target_compile_definitions(test_startup PRIVATE KIVO_INSTANCE_PROBE="$<TARGET_FILE:kivo_instance_probe>")
add_dependencies(test_startup kivo_instance_probe)
kivo_add_test(test_browser app/BrowserTest.cpp)
kivo_add_test(test_picturewindow app/PictureWindowTest.cpp)
kivo_add_test(test_sharedroutines app/SharedRoutinesTest.cpp)
kivo_add_test(tst_FileCommands app/tst_FileCommands.cpp ${KIVO_FILES_FIXTURES})
