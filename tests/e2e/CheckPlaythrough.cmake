# Replays a kept play-through headless with the shipped settings and checks
# from its trace, its script and the save it leaves that it finishes the game
# honestly (tests/support/playthrough/PlaythroughCheck.hpp). The scripts are
# written by scripts/playthrough.sh.
# cmake -DSIM=<vaelor-sim> -DCHECK=<vk-playthrough-check> -DASSETS=<built Assets>
#       -DSETTINGS=<content/settings> -DSCRIPT=<script> -DROUTE=<the route file> -DWORK=<scratch folder>
#       [-DSTART_ROOM=<room> -DSTART_ABILITIES=<n>] -P CheckPlaythrough.cmake
# Without START_ROOM the run is a new game; with it, it begins at checkpoint 0
# of that room with the first n of dash, run, cloud (a check of the later
# rooms only).
include(${CMAKE_CURRENT_LIST_DIR}/../support/SimFolder.cmake)
file(STRINGS ${SCRIPT} header LIMIT_COUNT 1)
string(REGEX MATCH "--frames ([0-9]+)" found "${header}")
if(NOT found)
    message(FATAL_ERROR "${SCRIPT} does not say its frame count in its first line (--frames N)")
endif()
set(frames ${CMAKE_MATCH_1})
vk_prepare_sim_folder(${WORK} ${ASSETS} ${SETTINGS})
set(start_args)
if(DEFINED START_ROOM)
    set(owned)
    foreach(n 1 2 3)
        if(START_ABILITIES GREATER_EQUAL n)
            list(APPEND owned 1)
        else()
            list(APPEND owned 0)
        endif()
    endforeach()
    vk_write_save(${WORK} ${START_ROOM} ${owned} 3)
    set(start_args ${START_ROOM} ${START_ABILITIES})
endif()
string(TIMESTAMP began "%s")
vk_run_sim(${WORK} --headless --script ${SCRIPT} --frames ${frames} --trace ${WORK}/trace.jsonl)
string(TIMESTAMP ended "%s")
math(EXPR seconds "${ended} - ${began}")
execute_process(
    COMMAND ${CHECK} ${WORK}/trace.jsonl ${SCRIPT} ${WORK}/Assets/Saves/PlayerSave.txt ${ROUTE} ${start_args}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
message(STATUS "${frames} frames replayed in about ${seconds} s\n${out}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the play-through does not finish the game (trace in ${WORK}):\n${err}")
endif()
# a passing run's trace (tens of MB) is not kept
file(REMOVE ${WORK}/trace.jsonl)
