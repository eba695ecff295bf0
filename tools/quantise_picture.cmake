# cmake -DPNGQUANT=PATH -DQUALITY=MIN-MAX -DDRAWING=FILE -DOUTPUT=FILE -P quantise_picture.cmake
#
# OUTPUT gets DRAWING quantised by pngquant: the fewest colours (at most
# 256) that reach MAX in pngquant's quality scale (0 to 100, 100 being the
# drawing itself). A drawing that no palette brings to MIN is copied as it
# is, in full colour, and said so: the build never ships a picture worse
# than the bound, and a new picture that needs its colours keeps them.
# DRAWING and OUTPUT may be lists of as many files, each OUTPUT getting its
# DRAWING: one pngquant then quantises them all, a start of CMake and of
# pngquant less for each (the word pictures come a language at a time).
#
# pngquant dithers only the smooth parts (its dither map leaves edges and
# flat areas alone): without it, the sun's glow on the home screen and the
# title's shaded letters fall into visible steps, for 5 % fewer bytes.
# One thread: the build runs many pictures at once, and one thread gives
# the same palette on any machine. A CMake script rather than Python: it
# runs once a picture (or a language's words), and starts in half the time.

set(quality_too_low 99)  # pngquant's exit code when the quality of any picture is under MIN
set(ENV{OMP_NUM_THREADS} 1)
# Each quantised in place, over a copy of its drawing: what no palette
# brings to MIN is left as that copy.
foreach(drawing output IN ZIP_LISTS DRAWING OUTPUT)
  file(COPY_FILE ${drawing} ${output})
endforeach()
execute_process(
  COMMAND ${PNGQUANT} --quality ${QUALITY} --strip --force --ext .png -- ${OUTPUT}
  RESULT_VARIABLE result
  ERROR_VARIABLE errors)
if(result EQUAL quality_too_low)
  string(REGEX REPLACE "-.*" "" least ${QUALITY})
  foreach(drawing output IN ZIP_LISTS DRAWING OUTPUT)
    file(READ ${output} colour_type OFFSET 25 LIMIT 1 HEX)
    if(NOT colour_type STREQUAL "03")  # not a palette
      message(STATUS "${drawing} stays in full colour: no palette reaches quality ${least}")
    endif()
  endforeach()
elseif(NOT result EQUAL 0)
  message(FATAL_ERROR "pngquant failed on ${DRAWING}: ${result} ${errors}")
endif()
