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
  # Drive, folder and file lists
  ${CMAKE_CURRENT_LIST_DIR}/Drives.h
  ${CMAKE_CURRENT_LIST_DIR}/Drives.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EventRunner.h
  ${CMAKE_CURRENT_LIST_DIR}/EventRunner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FolderAccess.h
  ${CMAKE_CURRENT_LIST_DIR}/FolderAccess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FilePattern.h
  ${CMAKE_CURRENT_LIST_DIR}/FilePattern.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DriveListBox.h
  ${CMAKE_CURRENT_LIST_DIR}/DriveListBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DirListBox.h
  ${CMAKE_CURRENT_LIST_DIR}/DirListBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileListBox.h
  ${CMAKE_CURRENT_LIST_DIR}/FileListBox.cpp
)
