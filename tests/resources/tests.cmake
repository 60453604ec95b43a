# SPDX-License-Identifier: MIT
# Tests of the artwork drawn in code.
kivo_add_test(ArtworkTest ${CMAKE_CURRENT_LIST_DIR}/art/ArtworkTest.cpp)
target_compile_definitions(ArtworkTest PRIVATE KIVO_ICON_SVG="${CMAKE_SOURCE_DIR}/resources/kivo.svg")
