# SPDX-License-Identifier: MIT
# Tests of the metafile player.
kivo_add_test(test_metafile
  ${CMAKE_CURRENT_LIST_DIR}/metafile/MetafileTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/metafile/WmfBuilder.h
  ${CMAKE_CURRENT_LIST_DIR}/metafile/WmfBuilder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/metafile/EmfBuilder.h
  ${CMAKE_CURRENT_LIST_DIR}/metafile/EmfBuilder.cpp
)

# Sample files made by other programs, read where they lie (never copied).
kivo_add_test(test_metafile_corpus ${CMAKE_CURRENT_LIST_DIR}/metafile/MetafileCorpusTest.cpp)
target_compile_definitions(test_metafile_corpus PRIVATE KIVO_CORPUS_DIR="${CMAKE_SOURCE_DIR}/../shared/corpus")
