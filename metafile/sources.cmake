# SPDX-License-Identifier: MIT
# Sources of the metafile player, a library of its own that needs only Qt Gui
# (the fuzz targets build it with their own flags).
set(KIVO_METAFILE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Budget.h
  ${CMAKE_CURRENT_LIST_DIR}/Budget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Canvas.h
  ${CMAKE_CURRENT_LIST_DIR}/Canvas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DcState.h
  ${CMAKE_CURRENT_LIST_DIR}/DeviceContext.h
  ${CMAKE_CURRENT_LIST_DIR}/DeviceContext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Dib.h
  ${CMAKE_CURRENT_LIST_DIR}/Dib.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EmfPlayer.h
  ${CMAKE_CURRENT_LIST_DIR}/EmfPlayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FontMapper.h
  ${CMAKE_CURRENT_LIST_DIR}/FontMapper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Frame.h
  ${CMAKE_CURRENT_LIST_DIR}/Frame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GdiBrush.h
  ${CMAKE_CURRENT_LIST_DIR}/GdiFont.h
  ${CMAKE_CURRENT_LIST_DIR}/GdiPalette.h
  ${CMAKE_CURRENT_LIST_DIR}/GdiPen.h
  ${CMAKE_CURRENT_LIST_DIR}/GdiRegion.h
  ${CMAKE_CURRENT_LIST_DIR}/Limits.h
  ${CMAKE_CURRENT_LIST_DIR}/Metafile.h
  ${CMAKE_CURRENT_LIST_DIR}/Metafile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ObjectTable.h
  ${CMAKE_CURRENT_LIST_DIR}/ObjectTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecordReader.h
  ${CMAKE_CURRENT_LIST_DIR}/RecordReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextCache.h
  ${CMAKE_CURRENT_LIST_DIR}/TextCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextCodec.h
  ${CMAKE_CURRENT_LIST_DIR}/TextCodec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WmfPlayer.h
  ${CMAKE_CURRENT_LIST_DIR}/WmfPlayer.cpp
)
