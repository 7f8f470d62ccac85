# One recording, every build: an autopilot session recorded by this (debug,
# sanitized) build replays in this build, in the release build and in the web
# build's code under node, and every replay's digests are the recording's,
# line for line. A bug report from any build must replay on any other.
# RELEASE_CLI and WEB_CLI (a .js for NODE) are the other builds' runners;
# ./test builds them first. Without them the test says it is skipped.
foreach(runner RELEASE_CLI WEB_CLI)
  if(NOT EXISTS "${${runner}}")
    message("across builds skipped: ${${runner}} is not built (./test builds it)")
    return()
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(rec ${WORK}/bot.rec)
execute_process(COMMAND ${CLI} --bot --bot-seconds ${SECONDS} --seed 5 --data-dir ${WORK}/data
                        --record ${rec} --digest ${EVERY}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the recorded session ended with ${code}:\n${err}")
endif()
string(REGEX MATCHALL "digest [0-9]+ [0-9a-f]+" recorded "${out}")
list(LENGTH recorded n)
if(n LESS 10)
  message(FATAL_ERROR "only ${n} digests in the recorded session:\n${out}")
endif()

foreach(build debug release web)
  if(build STREQUAL "debug")
    set(command ${CLI})
  elseif(build STREQUAL "release")
    set(command ${RELEASE_CLI})
  else()
    set(command ${NODE} ${WEB_CLI} --assets ${ASSETS})
  endif()
  execute_process(COMMAND ${command} --replay ${rec} --data-dir ${WORK}/replay-${build}
                          --digest ${EVERY}
                  OUTPUT_VARIABLE out2 ERROR_VARIABLE err2 RESULT_VARIABLE code2)
  if(NOT code2 EQUAL 0)
    message(FATAL_ERROR "the ${build} build's replay ended with ${code2}:\n${err2}")
  endif()
  string(REGEX MATCHALL "digest [0-9]+ [0-9a-f]+" replayed "${out2}")
  list(LENGTH replayed m)
  math(EXPR last "${n} - 1")
  foreach(i RANGE ${last})
    list(GET recorded ${i} a)
    set(b "(none)")
    if(i LESS m)
      list(GET replayed ${i} b)
    endif()
    if(NOT "${a}" STREQUAL "${b}")
      message(FATAL_ERROR "the ${build} build's replay parts from the recording at \"${a}\" "
                          "(replay: \"${b}\")")
    endif()
  endforeach()
  if(NOT m EQUAL n)
    message(FATAL_ERROR "the ${build} build's replay has ${m} digests, the recording ${n}")
  endif()
  message("${build} build: ${n} digests, all the recording's")
endforeach()
