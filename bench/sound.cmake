# SPDX-License-Identifier: MIT
# Sound benchmarks.
if(benchmark_FOUND)
  add_executable(bench_sound_effect
    ${CMAKE_CURRENT_LIST_DIR}/sound_effect.cpp
    ${CMAKE_SOURCE_DIR}/tests/sound/PulseTestServer.h
    ${CMAKE_SOURCE_DIR}/tests/sound/PulseTestServer.cpp
  )
  target_include_directories(bench_sound_effect PRIVATE ${CMAKE_SOURCE_DIR}/tests/sound)
  target_link_libraries(bench_sound_effect PRIVATE kivo_lib benchmark::benchmark)
  set_target_properties(bench_sound_effect PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  add_dependencies(bench_sound_effect kivo_effects)
endif()
