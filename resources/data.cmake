# The program's data folder: built and installed copies.
file(MAKE_DIRECTORY ${KIVO_BUILD_DATA_DIR})
