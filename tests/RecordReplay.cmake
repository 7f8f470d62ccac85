# Records a run of groove-cli (RUN_ARGS: a script or the autopilot) with
# state digests, replays the recording, and requires the replay's digests to
# be the recording's, line for line. A recording with one touch moved must
# then part from them: the digest sees what the input changed.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
separate_arguments(run_args UNIX_COMMAND "${RUN_ARGS}")
set(rec ${WORK}/run.rec)

# SAVE_COINS=N: the recorded run starts from a returning player's save (tutorial
# done, N coins), made by the game's own saving; the recording carries it.
if(DEFINED SAVE_COINS)
  file(WRITE ${WORK}/save.txt "frames 1
set MyGameManager.tutorialCompleted true
set CoinIcon/CollectCoin.coins ${SAVE_COINS}
call PlayerDataManager SaveData
")
  execute_process(COMMAND ${CLI} --scene 1 --script ${WORK}/save.txt --data-dir ${WORK}/data
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the save could not be made (${code}):\n${out}\n${err}")
  endif()
endif()

execute_process(COMMAND ${CLI} ${run_args} --data-dir ${WORK}/data --record ${rec} --digest ${EVERY}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the recorded run ended with ${code}:\n${out}\n${err}")
endif()
# WANT: a pattern the recorded run's output must show (say a purchase line).
if(DEFINED WANT AND NOT out MATCHES "${WANT}")
  message(FATAL_ERROR "the recorded run shows no ${WANT}:\n${out}")
endif()
string(REGEX MATCHALL "digest [0-9]+ [0-9a-f]+" recorded "${out}")
list(LENGTH recorded n)
if(n LESS ${MIN_DIGESTS})
  message(FATAL_ERROR "only ${n} digests in the recorded run (wanted ${MIN_DIGESTS}):\n${out}")
endif()

execute_process(COMMAND ${CLI} --replay ${rec} --data-dir ${WORK}/replay --digest ${EVERY}
                OUTPUT_VARIABLE out2 ERROR_VARIABLE err2 RESULT_VARIABLE code2)
if(NOT code2 EQUAL 0)
  message(FATAL_ERROR "the replay ended with ${code2}:\n${err2}")
endif()
string(REGEX MATCHALL "digest [0-9]+ [0-9a-f]+" replayed "${out2}")
if(NOT "${recorded}" STREQUAL "${replayed}")
  foreach(i RANGE ${n})
    list(GET recorded ${i} a)
    list(GET replayed ${i} b)
    if(NOT "${a}" STREQUAL "${b}")
      message(FATAL_ERROR "the replay parts from the recording at \"${a}\" (replay: \"${b}\")")
    endif()
  endforeach()
  message(FATAL_ERROR "the replay has other digests than the recording")
endif()

# The same recording with its first touch-down moved 100 px sideways.
file(READ ${rec} text)
string(REGEX MATCH "touch=0,began,[0-9.]+" first "${text}")
if(first STREQUAL "")
  message(FATAL_ERROR "the recording holds no touch")
endif()
string(REGEX REPLACE "began,([0-9]+)" "began,1\\1" moved_first "${first}")
string(REPLACE "${first}" "${moved_first}" text "${text}")
file(WRITE ${WORK}/moved.rec "${text}")
execute_process(COMMAND ${CLI} --replay ${WORK}/moved.rec --data-dir ${WORK}/moved --digest ${EVERY}
                OUTPUT_VARIABLE out3 ERROR_VARIABLE err3 RESULT_VARIABLE code3)
string(REGEX MATCHALL "digest [0-9]+ [0-9a-f]+" moved "${out3}")
if("${moved}" STREQUAL "${recorded}")
  message(FATAL_ERROR "a recording with a touch moved gave the same digests: the digest misses it")
endif()
