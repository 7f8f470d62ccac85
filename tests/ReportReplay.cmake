# The problem report: a scripted session (SCRIPT) from a returning player's
# saves (left-handed) presses the settings
# panel's report button twice, then plays a run that loses the focus and
# gets it back. The session's own recording replays with its digests, line
# for line, and so does each report the data folder got: the session's start
# up to the frame of its press, from the same saves.
include(${CMAKE_CURRENT_LIST_DIR}/Digests.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/save.txt "frames 1
call Settings/SettingsManager ToggleLeftHanded
")
execute_process(COMMAND ${CLI} --scene 1 --script ${WORK}/save.txt --data-dir ${WORK}/data
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the saves could not be made (${code}):\n${out}\n${err}")
endif()

record_digests(recorded out ${CLI} ${WORK}/data ${WORK}/session.rec 1 200 --scene 1 --script ${SCRIPT})
replay_digests(replayed ${CLI} ${WORK}/session.rec ${WORK}/replay 1 "the session's replay")
expect_same_digests(WHAT "the session's replay" RECORDED ${recorded} REPLAYED ${replayed})

file(GLOB reports ${WORK}/data/reports/report-*.rec)
list(LENGTH reports n)
if(NOT n EQUAL 2)
  message(FATAL_ERROR "the data folder has ${n} reports, not 2: ${reports}")
endif()
set(i 0)
foreach(report ${reports})
  file(READ ${report} text)
  if(NOT text MATCHES "\nfile Settings.txt [0-9a-f]+\n" OR NOT text MATCHES "\nend\n$")
    message(FATAL_ERROR "${report} lacks the saved settings or its end:\n${text}")
  endif()
  math(EXPR i "${i} + 1")
  replay_digests(got ${CLI} ${report} ${WORK}/report${i} 1 "the report's replay")
  list(LENGTH got m)
  if(m LESS 10)
    message(FATAL_ERROR "the report ${report} replays only ${m} frames")
  endif()
  list(SUBLIST recorded 0 ${m} start)
  expect_same_digests(WHAT "the report ${report}" RECORDED ${start} REPLAYED ${got})
endforeach()
