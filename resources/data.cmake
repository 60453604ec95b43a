# SPDX-License-Identifier: MIT
# The program's data folder: built and installed copies.
file(MAKE_DIRECTORY ${KIVO_BUILD_DATA_DIR})

# Effect sounds, synthesised by tools/make-effects.
set(KIVO_EFFECT_FILES)
foreach(n RANGE 1 9)
  list(APPEND KIVO_EFFECT_FILES ${KIVO_BUILD_DATA_DIR}/EFFECT${n}.WAV)
endforeach()
add_custom_command(
  OUTPUT ${KIVO_EFFECT_FILES}
  COMMAND make-effects ${KIVO_BUILD_DATA_DIR}
  DEPENDS make-effects
  COMMENT "Synthesising the effect sounds"
  VERBATIM)
add_custom_target(kivo_effects ALL DEPENDS ${KIVO_EFFECT_FILES})
install(FILES ${KIVO_EFFECT_FILES} DESTINATION ${KIVO_INSTALL_DATA_SUBDIR})

# The help book, copied as it is.
include(${CMAKE_CURRENT_LIST_DIR}/help/help.cmake)
