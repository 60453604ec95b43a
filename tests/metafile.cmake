# Tests of the metafile player.
kivo_add_test(test_metafile
  ${CMAKE_CURRENT_LIST_DIR}/metafile/MetafileTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/metafile/WmfBuilder.h
  ${CMAKE_CURRENT_LIST_DIR}/metafile/WmfBuilder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/metafile/EmfBuilder.h
  ${CMAKE_CURRENT_LIST_DIR}/metafile/EmfBuilder.cpp
)
