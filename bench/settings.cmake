# SPDX-License-Identifier: MIT
# Settings store benchmarks.

# Start-up reads and exit writes of a My List of 100 to 100,000 entries.
add_executable(bench_settings_scale ${CMAKE_CURRENT_LIST_DIR}/settings_scale.cpp ${CMAKE_CURRENT_LIST_DIR}/QuietPlatform.h
  ${CMAKE_CURRENT_LIST_DIR}/BenchSupport.h)
target_link_libraries(bench_settings_scale PRIVATE kivo_lib)
set_target_properties(bench_settings_scale PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
