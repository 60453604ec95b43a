# Sources of the platform layer: our layer over Qt and the system.
list(APPEND KIVO_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Control.h
  ${CMAKE_CURRENT_LIST_DIR}/DataDir.h
  ${CMAKE_CURRENT_LIST_DIR}/DataDir.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InstanceLock.h
  ${CMAKE_CURRENT_LIST_DIR}/InstanceLock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KivoError.h
  ${CMAKE_CURRENT_LIST_DIR}/KivoError.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MessageBox.h
  ${CMAKE_CURRENT_LIST_DIR}/QtMessageBox.h
  ${CMAKE_CURRENT_LIST_DIR}/QtMessageBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PictureLoader.h
  ${CMAKE_CURRENT_LIST_DIR}/QtPictureLoader.h
  ${CMAKE_CURRENT_LIST_DIR}/QtPictureLoader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Platform.h
  ${CMAKE_CURRENT_LIST_DIR}/ProgramEnd.h
  ${CMAKE_CURRENT_LIST_DIR}/ProgramEnd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Sound.h
  ${CMAKE_CURRENT_LIST_DIR}/Sound.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Twips.h
  ${CMAKE_CURRENT_LIST_DIR}/Twips.cpp
)
