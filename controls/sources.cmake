# Sources of controls, listed one by one.
list(APPEND KIVO_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ExImage.h
  ${CMAKE_CURRENT_LIST_DIR}/ExImage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExImageView.h
  ${CMAKE_CURRENT_LIST_DIR}/ExImageView.cpp
)
