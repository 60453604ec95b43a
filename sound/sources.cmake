# SPDX-License-Identifier: MIT
# Sources of sound: WAV decoding and playback.
list(APPEND KIVO_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/PulsePlayer.h
  ${CMAKE_CURRENT_LIST_DIR}/PulsePlayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PulseSound.h
  ${CMAKE_CURRENT_LIST_DIR}/PulseSound.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PulseStream.h
  ${CMAKE_CURRENT_LIST_DIR}/PulseStream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Sound.h
  ${CMAKE_CURRENT_LIST_DIR}/Sound.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WavDecoder.h
  ${CMAKE_CURRENT_LIST_DIR}/WavDecoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WavSound.h
)
