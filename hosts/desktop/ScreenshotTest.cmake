# Renders SCENE offscreen at 450 x 800 into WORK/shot.png and checks it.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${GROOVE} --offscreen --scene ${SCENE} --frames 10 --data-dir ${WORK}
                        --screen 450x800 --screenshot ${WORK}/shot.png
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "groove exited ${rc}\n${out}\n${err}")
endif()
execute_process(COMMAND ${CHECK} ${WORK}/shot.png 450 800 50
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "screenshot check failed\n${err}")
endif()
