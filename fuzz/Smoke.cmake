# One short fuzz run: a private copy of the seeds, a fixed number of inputs
# (with a time bound), crash files kept in WORK for the report.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus)
file(COPY ${SEEDS}/ DESTINATION ${WORK}/corpus)
set(dict_args)
if(DICT)
    set(dict_args ${DICT})
endif()
execute_process(COMMAND ${TARGET} ${WORK}/corpus -runs=${RUNS} -max_total_time=${SECONDS} -seed=1
        -max_len=8192 -timeout=10 -rss_limit_mb=2048 -artifact_prefix=${WORK}/ -print_final_stats=1 ${dict_args}
    WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX MATCH "stat::number_of_executed_units: *[0-9]+" units "${err}")
message(STATUS "${TARGET}: ${units}")
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "fuzzing failed (exit ${rc}):\n${err}")
endif()
