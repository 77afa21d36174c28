# Replays the kept play-through (tests/e2e/playthrough.txt, written by
# scripts/playthrough.sh) headless from a new game with the shipped settings
# and checks from its trace, its script and the save it leaves that it
# finishes the game honestly (see tests/support/playthrough/PlaythroughCheck.hpp).
# cmake -DSIM=<vaelor-sim> -DCHECK=<vk-playthrough-check> -DASSETS=<built Assets>
#       -DSETTINGS=<content/settings> -DSCRIPT=<script> -DWORK=<scratch folder> -P CheckPlaythrough.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../support/SimFolder.cmake)
file(STRINGS ${SCRIPT} header LIMIT_COUNT 1)
string(REGEX MATCH "--frames ([0-9]+)" found "${header}")
if(NOT found)
    message(FATAL_ERROR "${SCRIPT} does not say its frame count in its first line (--frames N)")
endif()
set(frames ${CMAKE_MATCH_1})
vk_prepare_sim_folder(${WORK} ${ASSETS} ${SETTINGS})
vk_run_sim(${WORK} --headless --script ${SCRIPT} --frames ${frames} --trace ${WORK}/trace.jsonl)
execute_process(
    COMMAND ${CHECK} ${WORK}/trace.jsonl ${SCRIPT} ${WORK}/Assets/Saves/PlayerSave.txt
    RESULT_VARIABLE status
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
message(STATUS "${out}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the play-through does not finish the game (${frames} frames, trace in ${WORK}):\n${err}")
endif()
