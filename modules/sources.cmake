# Sources of the modules: the shared routines, one unit per module.
list(APPEND KIVO_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Effects.h
  ${CMAKE_CURRENT_LIST_DIR}/Sub.h
  ${CMAKE_CURRENT_LIST_DIR}/Sub.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Sub_ChgSize.h
  ${CMAKE_CURRENT_LIST_DIR}/Sub_ChgSize.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Sub_FullWindow.h
  ${CMAKE_CURRENT_LIST_DIR}/Sub_FullWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Sub_ReNewFull.h
  ${CMAKE_CURRENT_LIST_DIR}/Sub_ReNewFull.cpp
)
