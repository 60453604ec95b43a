# SPDX-License-Identifier: MIT
# Sources of the controls: Qt widgets in the program's units and events, and the thumbnail control.
list(APPEND KIVO_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/CheckBox.h
  ${CMAKE_CURRENT_LIST_DIR}/CheckBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DropTarget.h
  ${CMAKE_CURRENT_LIST_DIR}/DropTarget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Control.h
  ${CMAKE_CURRENT_LIST_DIR}/EventSource.h
  ${CMAKE_CURRENT_LIST_DIR}/ExImage.h
  ${CMAKE_CURRENT_LIST_DIR}/ExImage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExImageView.h
  ${CMAKE_CURRENT_LIST_DIR}/ExImageView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GraphicButton.h
  ${CMAKE_CURRENT_LIST_DIR}/GraphicButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GraphicCheckBox.h
  ${CMAKE_CURRENT_LIST_DIR}/GraphicCheckBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageBox.h
  ${CMAKE_CURRENT_LIST_DIR}/Label.h
  ${CMAKE_CURRENT_LIST_DIR}/Label.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListBox.h
  ${CMAKE_CURRENT_LIST_DIR}/ListBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MouseArgs.h
  ${CMAKE_CURRENT_LIST_DIR}/MouseArgs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PictureBox.h
  ${CMAKE_CURRENT_LIST_DIR}/PictureBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgramDrag.h
  ${CMAKE_CURRENT_LIST_DIR}/ProgramDrag.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgressBar.h
  ${CMAKE_CURRENT_LIST_DIR}/Slider.h
  ${CMAKE_CURRENT_LIST_DIR}/Slider.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextBox.h
  ${CMAKE_CURRENT_LIST_DIR}/TextBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Twips.h
  ${CMAKE_CURRENT_LIST_DIR}/Twips.cpp
)
