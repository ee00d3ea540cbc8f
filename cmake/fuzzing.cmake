# The fuzz targets of the readers: a clang build of the whole tree with the
# fuzzer's coverage and the sanitizers, apart from the other builds.
option(ORB_FUZZ "Build the fuzz targets of the readers (needs clang)" OFF)
if(ORB_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzz targets need clang: configure with CXX=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()
