# SPDX-License-Identifier: MIT
# Tests of the metafile player.
kivo_add_test(tst_Metafile
  ${CMAKE_CURRENT_LIST_DIR}/tst_Metafile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WmfBuilder.h
  ${CMAKE_CURRENT_LIST_DIR}/WmfBuilder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EmfBuilder.h
  ${CMAKE_CURRENT_LIST_DIR}/EmfBuilder.cpp
)

# Text from the per-thread layout cache and the process's family table.
kivo_add_test(tst_MetafileText
  ${CMAKE_CURRENT_LIST_DIR}/tst_MetafileText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WmfBuilder.h
  ${CMAKE_CURRENT_LIST_DIR}/WmfBuilder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EmfBuilder.h
  ${CMAKE_CURRENT_LIST_DIR}/EmfBuilder.cpp
)

# Sample files made by other programs, read where they lie (never copied).
kivo_add_test(tst_MetafileCorpus ${CMAKE_CURRENT_LIST_DIR}/tst_MetafileCorpus.cpp)
target_compile_definitions(tst_MetafileCorpus PRIVATE KIVO_CORPUS_DIR="${CMAKE_SOURCE_DIR}/../shared/corpus")

# Bitmaps embedded as PNG or JPEG reach only that format's reader.
kivo_add_test(tst_EmbeddedBitmap ${CMAKE_CURRENT_LIST_DIR}/tst_EmbeddedBitmap.cpp)
