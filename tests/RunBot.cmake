# A bounded autopilot session in a fresh data folder, from the first scene
# (consent, then the game): it must end with exit 0, nothing on standard
# error (no sanitizer report, no error line), one JSON line per run and a
# summary, and each of the WANT patterns in the output (say "bossReached":true).
#
# SAVE_COINS=N first saves a returning player's game (tutorial done, N coins)
# through the game's own saving, and reads it back. RUNS=N stops after N runs.
# BOUGHT=ID then checks the saved game afterwards, read by the game itself:
# move ID learned, and the coins those of the last save the session made (the
# last purchase, or the last death, whichever came later).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run_script name text)
  file(WRITE ${WORK}/${name}.txt "${text}")
  execute_process(COMMAND ${CLI} --scene 1 --script ${WORK}/${name}.txt --data-dir ${WORK}/data
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the ${name} step ended with ${code}:\n${out}\n${err}")
  endif()
endfunction()

if(DEFINED SAVE_COINS)
  run_script(save "frames 1
set MyGameManager.tutorialCompleted true
set CoinIcon/CollectCoin.coins ${SAVE_COINS}
call PlayerDataManager SaveData
load 1
until Scene.loading == false within 60
frames 1
expect CoinIcon/CollectCoin.coins == ${SAVE_COINS}
")
endif()

set(bot_args --bot --bot-seconds ${SECONDS} --seed ${SEED} --data-dir ${WORK}/data)
if(DEFINED RUNS)
  list(APPEND bot_args --bot-runs ${RUNS})
endif()
execute_process(COMMAND ${CLI} ${bot_args}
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
    message(FATAL_ERROR "the output shows no ${want}:\n${out}")
  endif()
endforeach()

if(DEFINED BOUGHT)
  # The game saves at a purchase and at a death; a run the time ended saved nothing.
  string(REGEX MATCHALL "{\"(run|purchase)\":[^\n]*" events "${out}")
  set(saved "")
  foreach(line ${events})
    if(line MATCHES "\"coinsAfter\":([0-9]+)")
      set(saved ${CMAKE_MATCH_1})
    elseif(NOT line MATCHES "\"death\":\"none" AND line MATCHES "\"coins\":([0-9]+)")
      set(saved ${CMAKE_MATCH_1})
    endif()
  endforeach()
  if(saved STREQUAL "")
    message(FATAL_ERROR "nothing in the session was saved:\n${out}")
  endif()
  run_script(check "frames 1
expect DanceMoves/DanceMovesManager.danceMovesAquired[${BOUGHT}] == true
expect CoinIcon/CollectCoin.coins == ${saved}
")
endif()
message(STATUS "${out}")
