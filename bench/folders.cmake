# SPDX-License-Identifier: MIT
# Large folders: the listing, the first page and the start-up to the first
# page of 1,000 to 100,000 files, next to a sorted `ls`.
add_executable(bench_folder ${CMAKE_CURRENT_LIST_DIR}/folder_list.cpp ${CMAKE_CURRENT_LIST_DIR}/QuietPlatform.h
  ${CMAKE_CURRENT_LIST_DIR}/BenchSupport.h)
target_link_libraries(bench_folder PRIVATE kivo_lib)
set_target_properties(bench_folder PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
