# vk-autopilot plays from a new game deciding its inputs from the game's state
# and writes them as a script; vaelor-sim --headless must replay that script
# to the very trace the autopilot's own run produced, and the run must have
# left room 1 by itself.
# cmake -DPILOT=<vk-autopilot> -DSIM=<vaelor-sim> -DASSETS=<built Assets> -DSETTINGS=<content/settings>
#       -DBUILD=<build folder> -DWORK=<scratch folder> -DFRAMES=<n> -P CheckAutopilotReplay.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../support/SimFolder.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# the autopilot makes its own scratch Assets/ next to the build's Assets/
execute_process(
    COMMAND ${PILOT} --frames ${FRAMES} --script ${WORK}/pilot.txt --trace ${WORK}/pilot.jsonl
    WORKING_DIRECTORY ${BUILD}
    RESULT_VARIABLE status
    OUTPUT_FILE ${WORK}/pilot-stdout.txt
    ERROR_FILE ${WORK}/pilot-stderr.txt)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "vk-autopilot failed (${status}), see ${WORK}")
endif()
vk_prepare_sim_folder(${WORK}/replay ${ASSETS} ${SETTINGS})
execute_process(
    COMMAND ${SIM} --headless --frames ${FRAMES} --script ${WORK}/pilot.txt --trace ${WORK}/replay.jsonl
    WORKING_DIRECTORY ${WORK}/replay
    RESULT_VARIABLE status
    OUTPUT_FILE ${WORK}/replay-stdout.txt
    ERROR_FILE ${WORK}/replay-stderr.txt)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "vaelor-sim failed (${status}), see ${WORK}")
endif()
file(SHA256 ${WORK}/pilot.jsonl pilot_trace)
file(SHA256 ${WORK}/replay.jsonl replay_trace)
if(NOT pilot_trace STREQUAL replay_trace)
    message(FATAL_ERROR "the replayed script does not give the autopilot's trace: ${WORK}/pilot.jsonl ${WORK}/replay.jsonl")
endif()
file(READ ${WORK}/pilot-stderr.txt rooms)
string(FIND "${rooms}" " room 2" left_room1)
if(left_room1 EQUAL -1)
    message(FATAL_ERROR "the autopilot never left room 1:\n${rooms}")
endif()
message(STATUS "the autopilot's ${FRAMES} frames replay to the same trace")
