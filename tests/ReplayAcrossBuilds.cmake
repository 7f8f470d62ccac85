# One recording, every build: an autopilot session recorded by this (debug,
# sanitized) build replays in this build, in the release build and in the
# web build's code under node, and every replay's digests are the
# recording's, line for line. A bug report from any build must replay on any
# other. RELEASE_CLI is the release build's runner, WEB_CLI the web build's
# (a .js for NODE, which reads the assets from ASSETS); ./test builds both
# first. Without them the test says it is skipped.
foreach(runner RELEASE_CLI WEB_CLI NODE)
  if(NOT EXISTS "${${runner}}")
    message("across builds skipped: ${runner} ${${runner}} is missing (./test builds it)")
    return()
  endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/Digests.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(rec ${WORK}/bot.rec)
record_digests(recorded out ${CLI} ${WORK}/data ${rec} ${EVERY} 10
               --bot --bot-seconds ${SECONDS} --seed 5)
list(LENGTH recorded n)

set(debug_cli ${CLI})
set(release_cli ${RELEASE_CLI})
# Node 18 and later have a fetch of their own, which the module would take
# to load its wasm file by URL; without it, it reads the file.
set(web_cli ${NODE} --no-experimental-fetch ${WEB_CLI} --assets ${ASSETS})
foreach(build debug release web)
  set(what "the ${build} build's replay")
  replay_digests(replayed "${${build}_cli}" ${rec} ${WORK}/replay-${build} ${EVERY} "${what}")
  expect_same_digests(WHAT "${what}" RECORDED ${recorded} REPLAYED ${replayed})
  message("${build} build: ${n} digests, all the recording's")
endforeach()
