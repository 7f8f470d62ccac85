# One recording, both native builds: an autopilot session recorded by this
# (debug, sanitized) build replays in this build and in the release build,
# and every replay's digests are the recording's, line for line. A bug
# report from either build must replay on the other. RELEASE_CLI is the
# release build's runner; ./test builds it first. Without it the test says
# it is skipped.
if(NOT EXISTS "${RELEASE_CLI}")
  message("across builds skipped: ${RELEASE_CLI} is not built (./test builds it)")
  return()
endif()
include(${CMAKE_CURRENT_LIST_DIR}/Digests.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(rec ${WORK}/bot.rec)
record_digests(recorded out ${CLI} ${WORK}/data ${rec} ${EVERY} 10
               --bot --bot-seconds ${SECONDS} --seed 5)
list(LENGTH recorded n)

set(debug_cli ${CLI})
set(release_cli ${RELEASE_CLI})
foreach(build debug release)
  set(what "the ${build} build's replay")
  replay_digests(replayed ${${build}_cli} ${rec} ${WORK}/replay-${build} ${EVERY} "${what}")
  expect_same_digests(WHAT "${what}" RECORDED ${recorded} REPLAYED ${replayed})
  message("${build} build: ${n} digests, all the recording's")
endforeach()
