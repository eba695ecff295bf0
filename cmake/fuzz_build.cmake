# What the fuzz targets need besides clang's libFuzzer: zlib and libpng
# built from Debian's sources under the targets' own instrumentation, so
# that the PNG target sees the decoder's branches and keeps the pictures
# that reach new ones. Included by the top-level file when PEDIMORA_FUZZ
# is set, before any library lookup.
set(PEDIMORA_FUZZ_LIBRARIES ${CMAKE_BINARY_DIR}/fuzz-libraries)
execute_process(
  COMMAND ${PROJECT_SOURCE_DIR}/tools/web/build-libraries --fuzz ${PEDIMORA_FUZZ_LIBRARIES}
  RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "tools/web/build-libraries --fuzz failed: the fuzz targets have no instrumented zlib or libpng (tools/setup-debian installs what they need)")
endif()
# Named outright, so that a build tree configured before (whose cache holds
# Debian's own) takes them too.
set(ZLIB_LIBRARY_RELEASE ${PEDIMORA_FUZZ_LIBRARIES}/lib/libz.a)
set(ZLIB_INCLUDE_DIR ${PEDIMORA_FUZZ_LIBRARIES}/include)
set(PNG_LIBRARY_RELEASE ${PEDIMORA_FUZZ_LIBRARIES}/lib/libpng16.a)
set(PNG_PNG_INCLUDE_DIR ${PEDIMORA_FUZZ_LIBRARIES}/include)
