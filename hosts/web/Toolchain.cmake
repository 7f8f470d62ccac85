# The web preset's toolchain: Debian's emscripten, run offline against a
# writable cache of its prebuilt libraries (the system copy is read-only,
# and emscripten takes a lock file in it). The cache is a tree of links to the
# system files, made once, so it costs next to nothing.
if(NOT DEFINED ENV{EM_CACHE})
  message(FATAL_ERROR "EM_CACHE is not set: configure with `cmake --preset web`")
endif()
set(GROOVE_EM_SYSTEM_CACHE /usr/share/emscripten/cache)
if(NOT EXISTS "$ENV{EM_CACHE}/sysroot" AND EXISTS ${GROOVE_EM_SYSTEM_CACHE}/sysroot)
  get_filename_component(parent "$ENV{EM_CACHE}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  execute_process(COMMAND cp -rs ${GROOVE_EM_SYSTEM_CACHE} "$ENV{EM_CACHE}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot make the emscripten cache in $ENV{EM_CACHE}")
  endif()
  file(REMOVE "$ENV{EM_CACHE}/cache.lock")
endif()
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
