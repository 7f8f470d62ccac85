# Records a run of groove-cli (RUN_ARGS: a script or the autopilot) with
# state digests, replays the recording, and requires the replay's digests to
# be the recording's, line for line. A recording with one touch moved must
# then part from them: the digest sees what the input changed.
include(${CMAKE_CURRENT_LIST_DIR}/Digests.cmake)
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

record_digests(recorded out ${CLI} ${WORK}/data ${rec} ${EVERY} ${MIN_DIGESTS} ${run_args})
# WANT: a pattern the recorded run's output must show (say a purchase line).
if(DEFINED WANT AND NOT out MATCHES "${WANT}")
  message(FATAL_ERROR "the recorded run shows no ${WANT}:\n${out}")
endif()
replay_digests(replayed ${CLI} ${rec} ${WORK}/replay ${EVERY} "the replay")
expect_same_digests(WHAT "the replay" RECORDED ${recorded} REPLAYED ${replayed})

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
digests_of(moved "${out3}")
if("${moved}" STREQUAL "${recorded}")
  message(FATAL_ERROR "a recording with a touch moved gave the same digests: the digest misses it")
endif()
