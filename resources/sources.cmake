# SPDX-License-Identifier: MIT
# Sources of resources: the program's pictures, all drawn in code.
list(APPEND KIVO_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Artwork.h
  ${CMAKE_CURRENT_LIST_DIR}/Artwork.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ArtworkAnimation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ArtworkBitmaps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ArtworkCanvas.h
  ${CMAKE_CURRENT_LIST_DIR}/ArtworkCanvas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ArtworkGlyphs.h
  ${CMAKE_CURRENT_LIST_DIR}/ArtworkGlyphs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ArtworkIcon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ArtworkInk.h
  ${CMAKE_CURRENT_LIST_DIR}/ArtworkInk.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ArtworkLogo.cpp
)
