# The first half of the game played from a new game by vk-autopilot, with the
# shipped settings and nothing else (no save, no console, no test keys): its
# script, replayed headless by vaelor-sim, must give the autopilot's own trace
# byte for byte (the game's clock is the frame count, whatever the speed), and
# that trace must show
#   - the rooms in the critical path's order, 1 to 14, the elevator's shaft 12
#     left through its top door into 13;
#   - the dash (room 7) before the run (room 9), both before room 10's ravines;
#   - the statue saves of rooms 2, 4 and 13, in that order;
#   - the hero never dead, standing in room 14 at the end.
# cmake -DPILOT=<vk-autopilot> -DSIM=<vaelor-sim> -DASSETS=<built Assets> -DSETTINGS=<content/settings>
#       -DBUILD=<build folder> -DWORK=<scratch folder> -DFRAMES=<most frames> -P CheckAutopilotFirstHalf.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../support/SimFolder.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
    COMMAND ${PILOT} --frames ${FRAMES} --stop-in-room 14 --script ${WORK}/pilot.txt --trace ${WORK}/pilot.jsonl
    WORKING_DIRECTORY ${BUILD}
    RESULT_VARIABLE status
    OUTPUT_FILE ${WORK}/pilot-stdout.txt
    ERROR_FILE ${WORK}/pilot-stderr.txt)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "vk-autopilot failed (${status}), see ${WORK}")
endif()
file(STRINGS ${WORK}/pilot.txt header LIMIT_COUNT 1)
if(NOT header MATCHES "--frames ([0-9]+)")
    message(FATAL_ERROR "the script does not say how many frames it plays: ${header}")
endif()
set(played ${CMAKE_MATCH_1})

vk_prepare_sim_folder(${WORK}/replay ${ASSETS} ${SETTINGS})
vk_run_sim(${WORK}/replay --headless --frames ${played} --script ${WORK}/pilot.txt --trace ${WORK}/replay.jsonl)
file(SHA256 ${WORK}/pilot.jsonl pilot_trace)
file(SHA256 ${WORK}/replay.jsonl replay_trace)
if(NOT pilot_trace STREQUAL replay_trace)
    message(FATAL_ERROR "the replayed script does not give the autopilot's trace: ${WORK}/pilot.jsonl ${WORK}/replay.jsonl")
endif()

file(READ ${WORK}/replay.jsonl trace)
# the rooms in the order they were entered (the trace names the room of every game frame)
string(REGEX MATCHALL "\"roomId\":[0-9]+" room_fields "${trace}")
set(rooms "")
set(last "")
foreach(field IN LISTS room_fields)
    string(REGEX REPLACE ".*:" "" room "${field}")
    if(NOT room STREQUAL last)
        list(APPEND rooms ${room})
        set(last ${room})
    endif()
endforeach()
set(expected_rooms 1 2 7 2 3 8 9 8 3 4 10 11 12 13 14)
if(NOT rooms STREQUAL expected_rooms)
    message(FATAL_ERROR "the rooms came as ${rooms}, not ${expected_rooms} (a death sends the hero back to a statue)")
endif()

# the saved room, frame by frame: each statue save changes it
string(REGEX MATCHALL "\"roomID\":[0-9]+" saved_fields "${trace}")
set(saves "")
set(last "")
foreach(field IN LISTS saved_fields)
    string(REGEX REPLACE ".*:" "" room "${field}")
    if(NOT room STREQUAL last)
        list(APPEND saves ${room})
        set(last ${room})
    endif()
endforeach()
if(NOT saves STREQUAL "1;2;4;13")
    message(FATAL_ERROR "the saves went ${saves}, not the new game's 1 then the statues of 2, 4 and 13")
endif()

# the abilities in order: the first frame owning the dash comes before the
# first owning the run, and that one before room 10
string(FIND "${trace}" "\"canDash\":1" dash_at)
string(FIND "${trace}" "\"canRun\":1" run_at)
string(FIND "${trace}" "\"roomId\":10" room10_at)
if(dash_at EQUAL -1 OR run_at EQUAL -1)
    message(FATAL_ERROR "the hero never owned the dash (${dash_at}) or the run (${run_at})")
endif()
if(NOT dash_at LESS run_at OR NOT run_at LESS room10_at)
    message(FATAL_ERROR "the dash, the run and room 10 came out of order (${dash_at}, ${run_at}, ${room10_at})")
endif()
string(FIND "${trace}" "\"CanCreatePlatform\":1" cloud_at)
if(NOT cloud_at EQUAL -1)
    message(FATAL_ERROR "the cloud is owned before its chest in room 18")
endif()

# the hero's record ends its state with its speed ("state":15,"vx"...); an enemy's with its x
string(FIND "${trace}" "\"state\":15,\"vx\"" death_at)
if(NOT death_at EQUAL -1)
    string(SUBSTRING "${trace}" ${death_at} 200 excerpt)
    message(FATAL_ERROR "the hero died on the way: ${excerpt}")
endif()
string(FIND "${trace}" "{\"bossBars\"" last_frame_at REVERSE)
string(SUBSTRING "${trace}" ${last_frame_at} -1 last_frame)
string(JSON end_room GET "${last_frame}" roomId)
string(JSON end_life GET "${last_frame}" hero life)
if(NOT end_room EQUAL 14 OR end_life LESS 1)
    message(FATAL_ERROR "the run ends in room ${end_room} with life ${end_life}, not alive in room 14")
endif()
message(STATUS "a new game reaches room 14 in ${played} frames: rooms ${rooms}, saves ${saves}")
