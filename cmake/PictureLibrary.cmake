# The pictures' code (PNG reading, the mask rule, edge cleaning, resampling, the prepared form) as
# the library zerpo_pictures. The program links it, and so does the build's own tool that prepares
# the 2x and 3x pictures (tools/prepare), built from these same files: what the tool stores is what
# the program would make at run time.
get_filename_component(ZERPO_PICTURE_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

# stb_image decodes the PNG files. Only that one header is put on the include path (copied into the
# build tree), so that the cross builds see it without the rest of the build machine's headers.
find_path(ZERPO_STB_INCLUDE_DIR stb_image.h HINTS /usr/include PATH_SUFFIXES stb NO_CMAKE_FIND_ROOT_PATH
          DOC "The folder holding stb_image.h (Debian: libstb-dev)")
if(NOT ZERPO_STB_INCLUDE_DIR)
  message(FATAL_ERROR "stb_image.h not found: install libstb-dev, or set ZERPO_STB_INCLUDE_DIR")
endif()
configure_file(${ZERPO_STB_INCLUDE_DIR}/stb_image.h ${CMAKE_BINARY_DIR}/stb/stb_image.h COPYONLY)
add_library(zerpo_stb_image INTERFACE)
# A system folder: the library's own code is not held to this project's warning flags.
target_include_directories(zerpo_stb_image SYSTEM INTERFACE ${CMAKE_BINARY_DIR}/stb)

add_library(zerpo_pictures STATIC
  ${ZERPO_PICTURE_ROOT}/src/forms/PngCodec.cpp
  ${ZERPO_PICTURE_ROOT}/src/forms/PreparedPicture.cpp
  ${ZERPO_PICTURE_ROOT}/src/forms/ScaledPicture.cpp)
target_include_directories(zerpo_pictures PUBLIC ${ZERPO_PICTURE_ROOT}/src)
target_link_libraries(zerpo_pictures PRIVATE zerpo_stb_image)
zerpo_warnings(zerpo_pictures)
