# Runs the real game (vaelor-sim) on the generated world in a private folder
# (its own saves and settings, the built maps, pictures and sounds) and
# checks from the trace that room 12's shaft is crossed with its elevator:
# the lever at the top calls the cabin up, the hero rides it down the shaft
# with the camera zoomed out, and leaves through the lower door into room 11.
# -DSIM -DSCRIPT -DASSETS (the built Assets) -DSETTINGS (shipped settings) -DWORK
include(${CMAKE_CURRENT_LIST_DIR}/../../support/SimFolder.cmake)
vk_prepare_sim_folder(${WORK} ${ASSETS} ${SETTINGS})
vk_write_save(${WORK} 13 0 0 0 1)

execute_process(
    COMMAND ${SIM} --headless --frames 2800 --script ${SCRIPT} --trace ${WORK}/trace.jsonl
        --shot 1440:${WORK}/boarding.png --shot 1900:${WORK}/riding.png --shot 2799:${WORK}/room11.png
    WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE status
    OUTPUT_FILE ${WORK}/stdout.txt
    ERROR_FILE ${WORK}/stderr.txt)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "vaelor-sim failed (${status}), see ${WORK}")
endif()

file(STRINGS ${WORK}/trace.jsonl lines)
set(saw_top FALSE)         # the cabin rested at the top stop (id 1) after the call
set(saw_ride_down FALSE)   # the hero was low in the shaft while the cabin travelled
set(saw_zoom FALSE)
set(saw_room12 FALSE)
foreach(line IN LISTS lines)
    string(JSON scene GET "${line}" scene)
    if(NOT scene EQUAL 2)
        continue()
    endif()
    string(JSON room GET "${line}" roomId)
    if(NOT room EQUAL 12)
        continue()
    endif()
    set(saw_room12 TRUE)
    string(JSON moving GET "${line}" elevators 0 isMoving)
    string(JSON stop GET "${line}" elevators 0 stop)
    string(JSON hero_y GET "${line}" hero y)
    string(JSON width GET "${line}" view size x)
    if(NOT moving AND stop EQUAL 1)
        set(saw_top TRUE)
    endif()
    if(moving AND saw_top AND hero_y GREATER 6000)
        set(saw_ride_down TRUE)
    endif()
    if(moving AND width GREATER 3000)
        set(saw_zoom TRUE)
    endif()
endforeach()
list(GET lines -1 last)
string(JSON room GET "${last}" roomId)
string(JSON life GET "${last}" hero life)
if(NOT saw_room12)
    message(FATAL_ERROR "the hero never reached room 12, see ${WORK}")
endif()
if(NOT saw_top)
    message(FATAL_ERROR "the top lever did not bring the cabin up, see ${WORK}")
endif()
if(NOT saw_ride_down)
    message(FATAL_ERROR "the hero did not ride the cabin down the shaft, see ${WORK}")
endif()
if(NOT saw_zoom)
    message(FATAL_ERROR "the camera did not zoom out during the ride, see ${WORK}")
endif()
if(NOT room EQUAL 11 OR NOT life GREATER 0)
    message(FATAL_ERROR "after the shaft: room ${room}, life ${life} (expected room 11), see ${WORK}")
endif()
file(READ ${WORK}/Assets/Saves/Elevator/ElevatorRoom-12.txt state)
string(FIND "${state}" "Pos ID : 0\n" at)
if(at LESS 0)
    message(FATAL_ERROR "room 12's state file does not keep the cabin at the bottom: ${state}")
endif()
