# The game is killed (SIGKILL, as a phone ends an app in the background) at
# once after the window lost focus in a run, and after the player paused a
# run: the next launch has every coin of the run. The kill comes as soon as
# the save is on disk, while the game runs on; the relaunch reads it back.
# The coin count is one whose bytes (de c0 ad 0b) tell that save from the
# ones the start of a run makes.
foreach(leave "focus lost" "tap PauseButton")
  string(REPLACE " " "_" name "${leave}")
  set(dir ${WORK}/${name})
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir}/data)
  file(WRITE ${dir}/run.txt "frames 1
set MyGameManager.tutorialCompleted true
tap AnnouncementsOk
tap StartButton
tap DanceMoveBasic
until MyGameManager.gameStarted == true within 120
frames 30
set CoinIcon/CollectCoin.coins 195936478
frames 1
${leave}
frames 2000000000
")
  execute_process(
    COMMAND sh -c "\"$0\" --scene 1 --data-dir \"$1/data\" --script \"$1/run.txt\" >\"$1/out.txt\" 2>&1 &
                   pid=$!
                   dir=\"$1\"
                   saved() { od -An -tx1 \"$dir/data/Data.gs\" 2>/dev/null | tr -d ' \\n' | grep -q dec0ad0b; }
                   for i in $(seq 1200); do
                     saved && break
                     kill -0 $pid 2>/dev/null || break
                     sleep 0.05
                   done
                   kill -9 $pid
                   wait $pid
                   saved" ${CLI} ${dir}
    RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    file(READ ${dir}/out.txt out)
    message(FATAL_ERROR "after \"${leave}\" no save reached the disk before the kill:\n${out}")
  endif()
  file(WRITE ${dir}/relaunch.txt "frames 1
expect CoinIcon/CollectCoin.coins == 195936478
expect MyGameManager.tutorialCompleted == true
")
  execute_process(COMMAND ${CLI} --scene 1 --data-dir ${dir}/data --script ${dir}/relaunch.txt
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "killed after \"${leave}\", the relaunch lost progress:\n${out}\n${err}")
  endif()
  message("killed after \"${leave}\": the relaunch has every coin of the run")
endforeach()
