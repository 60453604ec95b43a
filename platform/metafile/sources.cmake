# Sources of the metafile player.
list(APPEND KIVO_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Metafile.h
  ${CMAKE_CURRENT_LIST_DIR}/Metafile.cpp
)
