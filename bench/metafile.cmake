# SPDX-License-Identifier: MIT
# Metafile benchmarks.

# A page of 24 WMF and EMF thumbnails with text in several fonts, rendered on
# the thread pool and on one thread. TextMetafiles makes the pictures.
add_executable(bench_metafile_text ${CMAKE_CURRENT_LIST_DIR}/metafile_text.cpp ${CMAKE_CURRENT_LIST_DIR}/TextMetafiles.h
  ${CMAKE_CURRENT_LIST_DIR}/TextMetafiles.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchSupport.h)
target_link_libraries(bench_metafile_text PRIVATE kivo_metafile Qt6::Gui)
set_target_properties(bench_metafile_text PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
