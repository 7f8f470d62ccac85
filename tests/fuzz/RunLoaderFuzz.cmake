# Seeds the loader fuzzer with every real asset file (scenes, prefabs, clips,
# controllers, each behind its kind byte) and the loader's test fixtures, then
# fuzzes for a bounded time. New inputs stay in the build tree.
file(REMOVE_RECURSE ${SEEDS})
file(MAKE_DIRECTORY ${SEEDS} ${WORK} ${ARTIFACTS})
set(n 0)
macro(seed kind pattern)
  file(GLOB_RECURSE files ${pattern})
  foreach(f ${files})
    if(f MATCHES "build\\.json$")
      continue()
    endif()
    file(READ ${f} text)
    math(EXPR n "${n} + 1")
    file(WRITE ${SEEDS}/${kind}${n} "${kind}${text}")
  endforeach()
endmacro()
seed(S "${SOURCE}/assets/scenes/*.json")
seed(P "${SOURCE}/assets/prefabs/*.json")
seed(C "${SOURCE}/assets/anim/*.clip.json")
seed(K "${SOURCE}/assets/anim/*.controller.json")
seed(S "${SOURCE}/tests/fixtures/loader/*.json")
execute_process(COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048
                        -max_len=262144 -print_final_stats=1 -artifact_prefix=${ARTIFACTS}/loader-
                        ${WORK} ${SEEDS}
                RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the loader fuzzer found a fault (exit ${code}); see ${ARTIFACTS}")
endif()
