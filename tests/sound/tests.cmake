# SPDX-License-Identifier: MIT
# Tests of sound.
add_library(kivo_soundfixture STATIC
  ${CMAKE_CURRENT_LIST_DIR}/WavFixture.h
  ${CMAKE_CURRENT_LIST_DIR}/WavFixture.cpp
)
target_link_libraries(kivo_soundfixture PUBLIC PkgConfig::SNDFILE Qt6::Core)

kivo_add_test(tst_WavDecoder ${CMAKE_CURRENT_LIST_DIR}/tst_WavDecoder.cpp)
target_link_libraries(tst_WavDecoder PRIVATE kivo_soundfixture)

kivo_add_test(tst_SoundFiles ${CMAKE_CURRENT_LIST_DIR}/tst_SoundFiles.cpp)
add_dependencies(tst_SoundFiles kivo_effects)

kivo_add_test(tst_PulseSound
  ${CMAKE_CURRENT_LIST_DIR}/tst_PulseSound.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PulseTestServer.h
  ${CMAKE_CURRENT_LIST_DIR}/PulseTestServer.cpp
)
target_link_libraries(tst_PulseSound PRIVATE kivo_soundfixture)
add_dependencies(tst_PulseSound kivo_effects)
