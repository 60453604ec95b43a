# SPDX-License-Identifier: MIT
# Tests of pictures.

add_library(kivo_picture_fixtures STATIC
  ${CMAKE_CURRENT_LIST_DIR}/PictureFixtures.h
  ${CMAKE_CURRENT_LIST_DIR}/PictureFixtures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JpegFixtures.h
  ${CMAKE_CURRENT_LIST_DIR}/JpegFixtures.cpp
)
target_link_libraries(kivo_picture_fixtures PUBLIC Qt6::Gui Qt6::Test JPEG::JPEG)

kivo_add_test(tst_PictureKind ${CMAKE_CURRENT_LIST_DIR}/tst_PictureKind.cpp)
target_link_libraries(tst_PictureKind PRIVATE kivo_picture_fixtures)

kivo_add_test(tst_PictureLoader ${CMAKE_CURRENT_LIST_DIR}/tst_PictureLoader.cpp)
target_link_libraries(tst_PictureLoader PRIVATE kivo_picture_fixtures)

kivo_add_test(tst_ThumbnailPrefetch ${CMAKE_CURRENT_LIST_DIR}/tst_ThumbnailPrefetch.cpp)
target_link_libraries(tst_ThumbnailPrefetch PRIVATE kivo_picture_fixtures)

# The sample collection of files made by other programs is read in place.
kivo_add_test(tst_PictureCorpus ${CMAKE_CURRENT_LIST_DIR}/tst_PictureCorpus.cpp)
target_compile_definitions(tst_PictureCorpus PRIVATE KIVO_CORPUS_DIR="${CMAKE_SOURCE_DIR}/../shared/corpus")

kivo_add_test(tst_PicInfoTool ${CMAKE_CURRENT_LIST_DIR}/tst_PicInfoTool.cpp)
target_link_libraries(tst_PicInfoTool PRIVATE kivo_picture_fixtures)
target_compile_definitions(tst_PicInfoTool PRIVATE KIVO_PICINFO="$<TARGET_FILE:kivo-picinfo>")
add_dependencies(tst_PicInfoTool kivo-picinfo)

kivo_add_test(tst_IconWriter ${CMAKE_CURRENT_LIST_DIR}/tst_IconWriter.cpp)

kivo_add_test(tst_PictureOrientation ${CMAKE_CURRENT_LIST_DIR}/tst_PictureOrientation.cpp)
target_link_libraries(tst_PictureOrientation PRIVATE kivo_picture_fixtures)
kivo_add_test(tst_DecodeEstimate ${CMAKE_CURRENT_LIST_DIR}/tst_DecodeEstimate.cpp)
target_link_libraries(tst_DecodeEstimate PRIVATE kivo_picture_fixtures)

kivo_add_test(tst_MemoryBudget ${CMAKE_CURRENT_LIST_DIR}/tst_MemoryBudget.cpp)
target_link_libraries(tst_MemoryBudget PRIVATE kivo_picture_fixtures)

kivo_add_test(tst_ThumbnailCache ${CMAKE_CURRENT_LIST_DIR}/tst_ThumbnailCache.cpp)
target_link_libraries(tst_ThumbnailCache PRIVATE kivo_picture_fixtures)

# Compared with Qt's reader on generated files and on the sample collection, read in place.
kivo_add_test(tst_BmpThumbnail ${CMAKE_CURRENT_LIST_DIR}/tst_BmpThumbnail.cpp)
target_link_libraries(tst_BmpThumbnail PRIVATE kivo_picture_fixtures)
target_compile_definitions(tst_BmpThumbnail PRIVATE KIVO_CORPUS_DIR="${CMAKE_SOURCE_DIR}/../shared/corpus")
kivo_add_test(tst_GifThumbnail ${CMAKE_CURRENT_LIST_DIR}/tst_GifThumbnail.cpp)
target_link_libraries(tst_GifThumbnail PRIVATE kivo_picture_fixtures)
target_compile_definitions(tst_GifThumbnail PRIVATE KIVO_CORPUS_DIR="${CMAKE_SOURCE_DIR}/../shared/corpus")

kivo_add_test(tst_MappedFile ${CMAKE_CURRENT_LIST_DIR}/tst_MappedFile.cpp)
target_link_libraries(tst_MappedFile PRIVATE kivo_picture_fixtures)

# Against Qt's reader on generated files and on the sample collection.
kivo_add_test(tst_JpegThumbnail ${CMAKE_CURRENT_LIST_DIR}/tst_JpegThumbnail.cpp)
target_link_libraries(tst_JpegThumbnail PRIVATE kivo_picture_fixtures)
# The eighth-size reader against libjpeg's own eighth-size decode.
kivo_add_test(tst_JpegEighth ${CMAKE_CURRENT_LIST_DIR}/tst_JpegEighth.cpp)
target_link_libraries(tst_JpegEighth PRIVATE kivo_picture_fixtures)
target_compile_definitions(tst_JpegThumbnail PRIVATE KIVO_CORPUS_DIR="${CMAKE_SOURCE_DIR}/../shared/corpus")
# The threads the thumbnail decodes run on.
kivo_add_test(tst_JobThreads ${CMAKE_CURRENT_LIST_DIR}/tst_JobThreads.cpp)
