# SPDX-License-Identifier: MIT
# The help book: HTML pages in the data folder's help/ folder.
set(KIVO_HELP_PAGES
  index.html
  main.html
  picture.html
  mylist.html
  quick.html
  edit.html
  resize.html
  options.html
  select.html
  about.html
  mouse.html
  keys.html
  settings.html
  kivo.css
)
set(KIVO_HELP_FILES)
foreach(page IN LISTS KIVO_HELP_PAGES)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/${page} ${KIVO_BUILD_DATA_DIR}/help/${page} COPYONLY)
  list(APPEND KIVO_HELP_FILES ${KIVO_BUILD_DATA_DIR}/help/${page})
endforeach()
install(FILES ${KIVO_HELP_FILES} DESTINATION ${KIVO_INSTALL_DATA_SUBDIR}/help)
