# SPDX-License-Identifier: MIT
# Tests of controls.
kivo_add_test(tst_ExImage
  ${CMAKE_CURRENT_LIST_DIR}/tst_ExImage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BeepCounter.h
  ${CMAKE_CURRENT_LIST_DIR}/CursorProbeLoader.h
)
# Pictures made by other programs, read where they lie when present.
target_compile_definitions(tst_ExImage PRIVATE KIVO_CORPUS_DIR="${CMAKE_SOURCE_DIR}/../shared/corpus")
