# Runs the real game (vaelor-sim) in a private folder on the built world,
# with room 5 replaced by a copy whose start checkpoint sits at its own left
# door, and checks from the trace that every door crossing ends: none lasts
# longer than MAX_FRAMES, and at the last frame no crossing runs, the screen
# is clear and the hero has its controls back in room EXPECT_ROOM.
# -DSIM -DSCRIPT -DFRAMES -DMAX_FRAMES -DEXPECT_ROOM -DFIXTURE (folder) -DASSETS -DSETTINGS -DSUPPORT -DWORK
include(${SUPPORT}/SimFolder.cmake)
vk_prepare_sim_folder(${WORK} ${ASSETS} ${SETTINGS})
# Maps/ is a link to the built maps: replace it by a folder of links with our room 5.
file(REMOVE ${WORK}/Assets/Maps)
file(MAKE_DIRECTORY ${WORK}/Assets/Maps/Rooms)
file(GLOB map_dirs LIST_DIRECTORIES true ${ASSETS}/Maps/*)
foreach(dir IN LISTS map_dirs)
    get_filename_component(name ${dir} NAME)
    if(NOT name STREQUAL "Rooms")
        file(CREATE_LINK ${dir} ${WORK}/Assets/Maps/${name} SYMBOLIC)
    endif()
endforeach()
file(GLOB room_maps ${ASSETS}/Maps/Rooms/*)
foreach(map IN LISTS room_maps)
    get_filename_component(name ${map} NAME)
    file(CREATE_LINK ${map} ${WORK}/Assets/Maps/Rooms/${name} SYMBOLIC)
endforeach()
file(REMOVE ${WORK}/Assets/Maps/Rooms/Room5.json)
file(COPY_FILE ${FIXTURE}/Room5-with-start-checkpoint.json ${WORK}/Assets/Maps/Rooms/Room5.json)
file(COPY_FILE ${FIXTURE}/PlayerSave.txt ${WORK}/Assets/Saves/PlayerSave.txt)

execute_process(
    COMMAND ${SIM} --headless --frames ${FRAMES} --script ${SCRIPT} --trace ${WORK}/trace.jsonl --shot ${FRAMES}:${WORK}/last.png
    WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE status
    OUTPUT_FILE ${WORK}/stdout.txt
    ERROR_FILE ${WORK}/stderr.txt)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "vaelor-sim failed (${status}), see ${WORK}")
endif()

file(STRINGS ${WORK}/trace.jsonl lines)
set(crossing_start "")
set(crossings 0)
foreach(line IN LISTS lines)
    string(JSON scene GET "${line}" scene)
    if(NOT scene EQUAL 2)
        continue()
    endif()
    string(JSON frame GET "${line}" frame)
    string(JSON moving GET "${line}" isRoomTransition)
    if(moving AND crossing_start STREQUAL "")
        set(crossing_start ${frame})
        math(EXPR crossings "${crossings} + 1")
    elseif(NOT moving)
        set(crossing_start "")
    endif()
    if(NOT crossing_start STREQUAL "")
        math(EXPR length "${frame} - ${crossing_start}")
        if(length GREATER MAX_FRAMES)
            string(JSON x GET "${line}" hero x)
            string(JSON y GET "${line}" hero y)
            message(FATAL_ERROR "the crossing that began at frame ${crossing_start} still runs at frame ${frame}, "
                "hero at (${x}, ${y}); see ${WORK}")
        endif()
    endif()
endforeach()
if(crossings EQUAL 0)
    message(FATAL_ERROR "the script crossed no door; see ${WORK}")
endif()
list(GET lines -1 last)
string(JSON room GET "${last}" roomId)
string(JSON moving GET "${last}" isRoomTransition)
string(JSON alpha GET "${last}" fadeAlpha)
string(JSON control GET "${last}" hero controlEnabled)
if(NOT room EQUAL EXPECT_ROOM OR moving OR NOT alpha EQUAL 0 OR NOT control)
    message(FATAL_ERROR "at the end: room ${room} (expected ${EXPECT_ROOM}), crossing ${moving}, "
        "fade alpha ${alpha}, control ${control}; see ${WORK}")
endif()
