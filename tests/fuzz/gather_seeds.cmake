# cmake -DFROM=GLOB -DTO=FOLDER -DMAX_BYTES=N -P gather_seeds.cmake
#
# Copies the files that match FROM and are at most MAX_BYTES long into
# FOLDER: a fuzzer's seeds, taken from the real files at build time. Large
# files make every run of a fuzzer slow and teach it little more.
file(MAKE_DIRECTORY ${TO})
file(GLOB files ${FROM})
if(NOT files)
  message(FATAL_ERROR "no seed files match ${FROM}")
endif()
foreach(file ${files})
  file(SIZE ${file} bytes)
  if(bytes LESS_EQUAL MAX_BYTES)
    file(COPY ${file} DESTINATION ${TO})
  endif()
endforeach()
