# Seeds a text reader's fuzzer with the files SEED_FILES matches, then fuzzes
# for a bounded time (SECONDS) in 512 MB: a reader whose memory does not
# follow the size of its input is caught by the limit. New inputs stay in the
# build tree.
file(REMOVE_RECURSE ${SEEDS})
file(MAKE_DIRECTORY ${SEEDS} ${WORK})
file(GLOB files ${SEED_FILES})
foreach(f ${files})
  file(COPY ${f} DESTINATION ${SEEDS})
endforeach()
execute_process(COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=512
                        -max_len=65536 -print_final_stats=1 -artifact_prefix=${ARTIFACTS}
                        ${WORK} ${SEEDS}
                RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the fuzzer found a fault (exit ${code}); see ${ARTIFACTS}")
endif()
