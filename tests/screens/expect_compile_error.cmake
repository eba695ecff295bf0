# cmake -DCOMPILER=... -DSOURCE=... -DINCLUDE=... -DDEFINE=... -DEXPECTED=... -P expect_compile_error.cmake
#
# Compiles SOURCE (syntax only) and passes when the compiler stops it with
# exactly one error, and that error contains EXPECTED. With EXPECTED empty,
# passes when SOURCE compiles.
execute_process(
  COMMAND ${COMPILER} -std=c++17 -fsyntax-only -I${INCLUDE} -D${DEFINE} ${SOURCE}
  RESULT_VARIABLE status
  ERROR_VARIABLE messages)
if(EXPECTED STREQUAL "")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "expected ${SOURCE} to compile with ${DEFINE}:\n${messages}")
  endif()
  return()
endif()
if(status EQUAL 0)
  message(FATAL_ERROR "expected ${SOURCE} not to compile with ${DEFINE}")
endif()
string(REGEX MATCHALL "[^\n]*error:[^\n]*" errors "${messages}")
list(LENGTH errors count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one error, got ${count}:\n${messages}")
endif()
string(FIND "${errors}" "${EXPECTED}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the error does not name \"${EXPECTED}\":\n${messages}")
endif()
