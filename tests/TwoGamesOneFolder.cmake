# Two games on one data folder: the first holds the folder's lock and has
# saved 5000 coins; a second one started on the same folder says that the
# game is already running there, plays, and its save of 291 coins never
# reaches the disk. The next launch has the first game's 5000.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
file(WRITE ${WORK}/first.txt "frames 1
set CoinIcon/CollectCoin.coins 5000
call PlayerDataManager SaveData
frames 1000000
")
file(WRITE ${WORK}/second.txt "frames 1
set CoinIcon/CollectCoin.coins 291
call PlayerDataManager SaveData
frames 1
")
execute_process(
  COMMAND sh -c "\"$0\" --offscreen --no-audio --scene 1 --data-dir \"$1/data\" --script \"$1/first.txt\" >\"$1/first.log\" 2>&1 &
                 first=$!
                 for i in $(seq 1200); do
                   [ -s \"$1/data/Data.gs\" ] && break
                   sleep 0.05
                 done
                 \"$0\" --offscreen --no-audio --scene 1 --data-dir \"$1/data\" --script \"$1/second.txt\" >\"$1/second.log\" 2>&1
                 code=$?
                 kill -9 $first  # a scripted offscreen game hears no SIGTERM
                 wait $first
                 exit $code" ${GROOVE} ${WORK}
  RESULT_VARIABLE code)
file(READ ${WORK}/second.log second)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the second game ended with ${code}:\n${second}")
endif()
string(FIND "${second}" "the game is already running with the data folder ${WORK}/data" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the second game did not say the game is already running there:\n${second}")
endif()
file(WRITE ${WORK}/check.txt "frames 1\nexpect CoinIcon/CollectCoin.coins == 5000\n")
execute_process(COMMAND ${CLI} --scene 1 --data-dir ${WORK}/data --script ${WORK}/check.txt
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the second game's save replaced the first's:\n${out}\n${err}")
endif()
file(GLOB left ${WORK}/data/*.unreadable-*)
if(left)
  message(FATAL_ERROR "a file was set aside because of the other game: ${left}")
endif()
message("the second game saved nothing; the first game's 5000 coins are kept")
