# What the browser build needs besides Emscripten's toolchain file: the
# JavaScript module that emcc's linker runs, and the engine core's C
# libraries compiled for the browser. Included by the top-level file when
# EMSCRIPTEN is set, before any target or library lookup.

# emcc runs its JavaScript optimiser under node, which needs Debian's acorn
# module; a node that is not Debian's own (NodeSource's, say) does not look
# in Debian's module folder, and links at -O2 and above fail. Each link is
# given the folder, so a plain `cmake --build` works from any shell.
set(PEDIMORA_NODE_MODULES /usr/share/nodejs CACHE PATH "Folder of Debian's node modules (acorn) for emcc")
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${PEDIMORA_NODE_MODULES})

# zlib, libpng and tinyxml2 from Debian's sources, built once per build tree
# (and again only when their pinned versions change).
set(PEDIMORA_WEB_LIBRARIES ${CMAKE_BINARY_DIR}/web-libraries)
execute_process(
  COMMAND ${PROJECT_SOURCE_DIR}/tools/web/build-libraries ${PEDIMORA_WEB_LIBRARIES}
  RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "tools/web/build-libraries failed: the browser build has no zlib, libpng or tinyxml2 (tools/setup-debian installs what they need)")
endif()

# The toolchain looks for libraries and headers under its root folders only;
# pkg-config must see these libraries and none of the host's.
list(APPEND CMAKE_FIND_ROOT_PATH ${PEDIMORA_WEB_LIBRARIES})
set(ENV{PKG_CONFIG_LIBDIR} ${PEDIMORA_WEB_LIBRARIES}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
