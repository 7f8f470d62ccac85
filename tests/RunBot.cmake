# A bounded autopilot session in a fresh data folder, from the first scene
# (consent, then the game): it must end with exit 0, nothing on standard
# error (no sanitizer report, no error line), one JSON line per run and a
# summary, and each of the WANT patterns in some run line (say "bossReached":true).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${CLI} --bot --bot-seconds ${SECONDS} --seed ${SEED} --data-dir ${WORK}/data
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the autopilot session ended with ${code}:\n${out}\n${err}")
endif()
if(NOT err STREQUAL "")
  message(FATAL_ERROR "the autopilot session wrote to standard error:\n${err}")
endif()
string(REGEX MATCHALL "{\"run\":[^\n]*" runs "${out}")
list(LENGTH runs n)
if(n EQUAL 0 OR NOT out MATCHES "{\"summary\":true")
  message(FATAL_ERROR "no run lines or no summary:\n${out}")
endif()
foreach(want ${WANT})
  if(NOT out MATCHES "${want}")
    message(FATAL_ERROR "no run shows ${want}:\n${out}")
  endif()
endforeach()
message(STATUS "${out}")
