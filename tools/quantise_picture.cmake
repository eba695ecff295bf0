# cmake -DPNGQUANT=PATH -DQUALITY=MIN-MAX -DDRAWING=FILE -DOUTPUT=FILE -P quantise_picture.cmake
#
# OUTPUT gets DRAWING quantised by pngquant: the fewest colours (at most
# 256) that reach MAX in pngquant's quality scale (0 to 100, 100 being the
# drawing itself). A drawing that no palette brings to MIN is copied as it
# is, in full colour, and said so: the build never ships a picture worse
# than the bound, and a new picture that needs its colours keeps them.
#
# pngquant dithers only the smooth parts (its dither map leaves edges and
# flat areas alone): without it, the sun's glow on the home screen and the
# title's shaded letters fall into visible steps, for 5 % fewer bytes.
# One thread: the build runs many pictures at once, and one thread gives
# the same palette on any machine. A CMake script rather than Python: it
# runs once a picture, and starts in half the time.

set(quality_too_low 99)  # pngquant's exit code when the quality is under MIN
set(ENV{OMP_NUM_THREADS} 1)
execute_process(
  COMMAND ${PNGQUANT} --quality ${QUALITY} --strip --force --output ${OUTPUT} -- ${DRAWING}
  RESULT_VARIABLE result
  ERROR_VARIABLE errors)
if(result EQUAL quality_too_low)
  string(REGEX REPLACE "-.*" "" least ${QUALITY})
  message(STATUS "${DRAWING} stays in full colour: no palette reaches quality ${least}")
  file(COPY_FILE ${DRAWING} ${OUTPUT})
elseif(NOT result EQUAL 0)
  message(FATAL_ERROR "pngquant failed on ${DRAWING}: ${result} ${errors}")
endif()
