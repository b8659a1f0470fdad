# Runs the fuzz target for a bounded time from a fresh copy of the seed corpus, so that the committed seeds
# are never written to and every run starts alike. Expects FUZZER, SEEDS, WORK, SECONDS.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/corpus" "${WORK}/artifacts")
execute_process(
  COMMAND "${FUZZER}" "${WORK}/corpus" "${SEEDS}"
          -max_total_time=${SECONDS} -max_len=4096 -timeout=10 -rss_limit_mb=1024 -print_final_stats=1
          "-artifact_prefix=${WORK}/artifacts/"
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "fuzzer failed (${rc}); the failing input is in ${WORK}/artifacts")
endif()
