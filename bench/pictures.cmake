# SPDX-License-Identifier: MIT
# Picture loading benchmarks.

# A page of 24 thumbnails of 12-megapixel photographs (JPEG, 24-bit, 8-bit and
# RLE8 bitmaps, GIF) or of metafiles with text, loaded through the thumbnail path, against full decodes
# and against the least direct work (libjpeg at 1/8 scale, a box average of
# a mapped bitmap).
find_package(JPEG QUIET)
if(JPEG_FOUND)
  add_executable(bench_picture_page ${CMAKE_CURRENT_LIST_DIR}/picture_page.cpp ${CMAKE_CURRENT_LIST_DIR}/QuietPlatform.h
    ${CMAKE_CURRENT_LIST_DIR}/BenchSupport.h ${CMAKE_CURRENT_LIST_DIR}/PageFiles.h ${CMAKE_CURRENT_LIST_DIR}/PageFiles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PageFloors.h ${CMAKE_CURRENT_LIST_DIR}/PageFloors.cpp
    ${CMAKE_CURRENT_LIST_DIR}/IndexedWriters.h ${CMAKE_CURRENT_LIST_DIR}/IndexedWriters.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextMetafiles.h ${CMAKE_CURRENT_LIST_DIR}/TextMetafiles.cpp)
  target_link_libraries(bench_picture_page PRIVATE kivo_lib JPEG::JPEG)
  set_target_properties(bench_picture_page PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
else()
  message(STATUS "libjpeg not found: bench_picture_page is not built")
endif()

# The peak memory of a page of small files that claim huge pictures, and of a
# page of real photographs, next to the thumbnail pool's memory budget.
add_executable(bench_hostile_page ${CMAKE_CURRENT_LIST_DIR}/hostile_page.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchSupport.h)
target_link_libraries(bench_hostile_page PRIVATE kivo_lib)
set_target_properties(bench_hostile_page PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
