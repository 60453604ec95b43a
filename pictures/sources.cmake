# SPDX-License-Identifier: MIT
# Sources of picture loading: content detection, decoding and the thumbnail pool.
# The GIF thumbnail decoder depends on Qt Core and Gui only; the fuzz target
# builds these sources alone.
set(KIVO_GIF_THUMBNAIL_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/GifBoxAverage.h
  ${CMAKE_CURRENT_LIST_DIR}/GifFrame.h
  ${CMAKE_CURRENT_LIST_DIR}/GifFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GifLzwDecoder.h
  ${CMAKE_CURRENT_LIST_DIR}/GifRowWalker.h
  ${CMAKE_CURRENT_LIST_DIR}/GifThumbnail.h
  ${CMAKE_CURRENT_LIST_DIR}/GifThumbnail.cpp
)
list(APPEND KIVO_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/BmpThumbnail.h
  ${CMAKE_CURRENT_LIST_DIR}/BmpThumbnail.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MappedFile.h
  ${CMAKE_CURRENT_LIST_DIR}/MappedFile.cpp
  ${KIVO_GIF_THUMBNAIL_SOURCES}
  ${CMAKE_CURRENT_LIST_DIR}/DecodeEstimate.h
  ${CMAKE_CURRENT_LIST_DIR}/FitWithin.h
  ${CMAKE_CURRENT_LIST_DIR}/DecodeEstimate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IconDirectory.h
  ${CMAKE_CURRENT_LIST_DIR}/IconDirectory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IconWriter.h
  ${CMAKE_CURRENT_LIST_DIR}/IconWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JpegEighth.h
  ${CMAKE_CURRENT_LIST_DIR}/JpegEighth.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JpegThumbnail.h
  ${CMAKE_CURRENT_LIST_DIR}/JpegThumbnail.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JobThreads.h
  ${CMAKE_CURRENT_LIST_DIR}/JobThreads.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MemoryBudget.h
  ${CMAKE_CURRENT_LIST_DIR}/MemoryBudget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PictureDecoder.h
  ${CMAKE_CURRENT_LIST_DIR}/PictureDecoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PictureKind.h
  ${CMAKE_CURRENT_LIST_DIR}/PictureKind.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PictureLoader.h
  ${CMAKE_CURRENT_LIST_DIR}/PictureSaving.h
  ${CMAKE_CURRENT_LIST_DIR}/PictureSaving.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QtPictureLoader.h
  ${CMAKE_CURRENT_LIST_DIR}/QtPictureLoader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ThumbnailCache.h
  ${CMAKE_CURRENT_LIST_DIR}/ThumbnailCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ThumbnailPrefetcher.h
  ${CMAKE_CURRENT_LIST_DIR}/ThumbnailPrefetcher.cpp
)
