# SPDX-License-Identifier: MIT
# Tests of the whole program in-process.
add_executable(kivo_instance_probe ${CMAKE_CURRENT_LIST_DIR}/InstanceProbe.cpp)
target_link_libraries(kivo_instance_probe PRIVATE kivo_lib kivo_testsupport)
set_target_properties(kivo_instance_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)

kivo_add_test(tst_Startup ${CMAKE_CURRENT_LIST_DIR}/tst_Startup.cpp)
target_compile_definitions(tst_Startup PRIVATE KIVO_INSTANCE_PROBE="$<TARGET_FILE:kivo_instance_probe>")
add_dependencies(tst_Startup kivo_instance_probe)
kivo_add_test(tst_Browser ${CMAKE_CURRENT_LIST_DIR}/tst_Browser.cpp)
kivo_add_test(tst_FolderReads ${CMAKE_CURRENT_LIST_DIR}/tst_FolderReads.cpp)
kivo_add_test(tst_PictureWindow ${CMAKE_CURRENT_LIST_DIR}/tst_PictureWindow.cpp
  ${CMAKE_SOURCE_DIR}/tests/metafile/EmfBuilder.h
  ${CMAKE_SOURCE_DIR}/tests/metafile/EmfBuilder.cpp
)
# The large drawings of the sample collection are opened where they lie.
target_compile_definitions(tst_PictureWindow PRIVATE KIVO_CORPUS_DIR="${CMAKE_SOURCE_DIR}/../shared/corpus")
kivo_add_test(tst_FileCommands ${CMAKE_CURRENT_LIST_DIR}/tst_FileCommands.cpp ${KIVO_FILES_FIXTURES})
kivo_add_test(tst_AboutBox ${CMAKE_CURRENT_LIST_DIR}/tst_AboutBox.cpp)
kivo_add_test(tst_HelpAndPrint ${CMAKE_CURRENT_LIST_DIR}/tst_HelpAndPrint.cpp)
kivo_add_test(tst_EditWindow ${CMAKE_CURRENT_LIST_DIR}/tst_EditWindow.cpp)
target_link_libraries(tst_EditWindow PRIVATE kivo_picture_fixtures)
kivo_add_test(tst_EditorLaunch ${CMAKE_CURRENT_LIST_DIR}/tst_EditorLaunch.cpp)
kivo_add_test(tst_Options ${CMAKE_CURRENT_LIST_DIR}/tst_Options.cpp)
kivo_add_test(tst_SelectFile ${CMAKE_CURRENT_LIST_DIR}/tst_SelectFile.cpp)
kivo_add_test(tst_Drops ${CMAKE_CURRENT_LIST_DIR}/tst_Drops.cpp)
kivo_add_test(tst_MyList ${CMAKE_CURRENT_LIST_DIR}/tst_MyList.cpp)
kivo_add_test(tst_QuickAccess ${CMAKE_CURRENT_LIST_DIR}/tst_QuickAccess.cpp)
kivo_add_test(tst_SessionEndStore ${CMAKE_CURRENT_LIST_DIR}/tst_SessionEndStore.cpp)
target_compile_definitions(tst_SessionEndStore PRIVATE KIVO_INSTANCE_PROBE="$<TARGET_FILE:kivo_instance_probe>")
add_dependencies(tst_SessionEndStore kivo_instance_probe)
kivo_add_test(tst_CommandLine ${CMAKE_CURRENT_LIST_DIR}/tst_CommandLine.cpp)
target_link_libraries(tst_CommandLine PRIVATE kivo_picture_fixtures)
target_compile_definitions(tst_CommandLine PRIVATE KIVO_INSTANCE_PROBE="$<TARGET_FILE:kivo_instance_probe>"
  KIVO_EXECUTABLE="$<TARGET_FILE:kivo>")
add_dependencies(tst_CommandLine kivo_instance_probe kivo)
kivo_add_test(tst_Recovery ${CMAKE_CURRENT_LIST_DIR}/tst_Recovery.cpp)
kivo_add_test(tst_Readability ${CMAKE_CURRENT_LIST_DIR}/tst_Readability.cpp)
kivo_add_test(tst_WindowManager ${CMAKE_CURRENT_LIST_DIR}/tst_WindowManager.cpp)
kivo_add_test(tst_Accessibility ${CMAKE_CURRENT_LIST_DIR}/tst_Accessibility.cpp)
kivo_add_test(tst_MainKeys ${CMAKE_CURRENT_LIST_DIR}/tst_MainKeys.cpp)
