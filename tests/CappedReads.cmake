# Every file the game reads has a cap and must be a regular file: a 1 GB
# consent file and settings file (sparse, so they cost no disk) are refused
# unread with a log line and the game plays on; a recording whose scene is a
# device that never ends is refused with the recording's line.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
foreach(name gdprPlayerDesicion.gs Settings.txt)
  execute_process(COMMAND truncate -s 1G ${WORK}/data/${name} RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "cannot make the 1 GB ${name}")
  endif()
endforeach()
file(WRITE ${WORK}/play.txt "frames 2\nload 1\nuntil Scene.loading == false within 60\nframes 2\n")
execute_process(COMMAND ${CLI} --data-dir ${WORK}/data --log --script ${WORK}/play.txt
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the game did not play on past the large files (${code}):\n${out}\n${err}")
endif()
foreach(want
    "gdprPlayerDesicion.gs has 1073741824 bytes, more than the 4096 bytes it may have"
    "Settings.txt has 1073741824 bytes, more than the 256 bytes it may have")
  string(FIND "${out}" "${want}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "no \"${want}\" in the log:\n${out}")
  endif()
endforeach()

foreach(device /dev/zero /dev/urandom)
  file(WRITE ${WORK}/device.rec "freefall-groove-recording 1\nseed 1\nscene ${device}\nbegin\nidle 2\nend\n")
  execute_process(COMMAND ${CLI} --replay ${WORK}/device.rec
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code TIMEOUT 60)
  string(FIND "${err}" "${device} is not a regular file" at)
  if(NOT code EQUAL 2 OR at EQUAL -1)
    message(FATAL_ERROR "a recording's scene ${device}: exit ${code}, wanted 2 and a refusal:\n${err}")
  endif()
endforeach()
message("the 1 GB files and the devices were refused unread")
