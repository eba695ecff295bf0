# cmake -DZOPFLIPNG=PATH -DINPUT=FILE -DOUTPUT=FILE -P recompress_png.cmake
#
# OUTPUT gets the same pixels as INPUT compressed by Zopfli (INPUT itself
# where that is not smaller), keeping the chunks that place a trimmed
# picture (vpAg, oFFs, deNs: tools/trim_picture.cpp) before the pixels.
# One pass of Zopfli with no PNG filter, which suits palette pictures: more
# passes or filters cost several times as long for under 1 %.

# zopflipng keeps an OUTPUT already there when that is smaller.
file(REMOVE ${OUTPUT})
execute_process(
  COMMAND ${ZOPFLIPNG} -y --iterations=1 --filters=0 --keepchunks=vpAg,oFFs,deNs ${INPUT} ${OUTPUT}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE report
  ERROR_VARIABLE report)
if(NOT result EQUAL 0 OR NOT EXISTS ${OUTPUT})
  message(FATAL_ERROR "zopflipng failed on ${INPUT}: ${report}")
endif()
