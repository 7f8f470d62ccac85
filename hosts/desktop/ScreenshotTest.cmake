# Renders SCENE offscreen at WIDTH x HEIGHT (default 450 x 800) into
# WORK/shot.png, through SCRIPT when one is given, and checks it; with
# EDGES, no edge pixel may be black.
if(NOT WIDTH)
  set(WIDTH 450)
  set(HEIGHT 800)
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(run --frames 10)
if(SCRIPT)
  set(run --script ${SCRIPT})
endif()
execute_process(COMMAND ${GROOVE} --offscreen --scene ${SCENE} ${run} --data-dir ${WORK}/data
                        --screen ${WIDTH}x${HEIGHT} --screenshot ${WORK}/shot.png
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "groove exited ${rc}\n${out}\n${err}")
endif()
set(check ${WORK}/shot.png ${WIDTH} ${HEIGHT} 50)
if(EDGES)
  list(APPEND check edges)
endif()
execute_process(COMMAND ${CHECK} ${check}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "screenshot check failed\n${err}")
endif()
