# The digest steps the record-and-replay tests share: a run recorded with its
# state digests, a recording replayed for its digests, and two digest lists
# compared line for line.
cmake_policy(VERSION 3.22)

# The "digest FRAME HASH" lines of OUTPUT, in order, into OUT.
function(digests_of out output)
  string(REGEX MATCHALL "digest [0-9]+ [0-9a-f]+" found "${output}")
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Runs COMMAND with the arguments that follow MIN_DIGESTS into the data folder
# DATA_DIR, recording to RECORDING with a digest every EVERY frames; fails
# unless it ends well with at least MIN_DIGESTS digests. The digests go into
# OUT, the run's output into OUTPUT.
function(record_digests out output command data_dir recording every min_digests)
  execute_process(COMMAND ${command} ${ARGN} --data-dir ${data_dir} --record ${recording}
                          --digest ${every}
                  OUTPUT_VARIABLE run_out ERROR_VARIABLE run_err RESULT_VARIABLE run_code)
  if(NOT run_code EQUAL 0)
    message(FATAL_ERROR "the recorded run ended with ${run_code}:\n${run_out}\n${run_err}")
  endif()
  digests_of(found "${run_out}")
  list(LENGTH found n)
  if(n LESS ${min_digests})
    message(FATAL_ERROR
              "only ${n} digests in the recorded run (wanted ${min_digests}):\n${run_out}")
  endif()
  set(${out} "${found}" PARENT_SCOPE)
  set(${output} "${run_out}" PARENT_SCOPE)
endfunction()

# Replays RECORDING with COMMAND into the data folder DATA_DIR, a digest every
# EVERY frames, and puts the replay's digests into OUT. WHAT names the replay
# in the message if it fails.
function(replay_digests out command recording data_dir every what)
  execute_process(COMMAND ${command} --replay ${recording} --data-dir ${data_dir} --digest ${every}
                  OUTPUT_VARIABLE replay_out ERROR_VARIABLE replay_err RESULT_VARIABLE replay_code)
  if(NOT replay_code EQUAL 0)
    message(FATAL_ERROR "${what} ended with ${replay_code}:\n${replay_err}")
  endif()
  digests_of(found "${replay_out}")
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# expect_same_digests(WHAT what RECORDED digests... REPLAYED digests...)
# Fails unless the two lists hold the same digests: the message names the
# first one where WHAT (the replay) parts from the recording, or the counts
# when one list is the other's start.
function(expect_same_digests)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "WHAT" "RECORDED;REPLAYED")
  list(LENGTH arg_RECORDED n)
  list(LENGTH arg_REPLAYED m)
  if(n GREATER 0)
    math(EXPR last "${n} - 1")
    foreach(i RANGE ${last})
      list(GET arg_RECORDED ${i} a)
      set(b "(none)")
      if(i LESS m)
        list(GET arg_REPLAYED ${i} b)
      endif()
      if(NOT "${a}" STREQUAL "${b}")
        message(FATAL_ERROR "${arg_WHAT} parts from the recording at \"${a}\" (replay: \"${b}\")")
      endif()
    endforeach()
  endif()
  if(NOT m EQUAL n)
    message(FATAL_ERROR "${arg_WHAT} has ${m} digests, the recording ${n}")
  endif()
endfunction()
