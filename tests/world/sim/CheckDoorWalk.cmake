# Runs the real game (vaelor-sim) in a private folder whose world is made of
# the hand-written fixture rooms, walks the hero through a door and checks the
# trace: the screen darkens, room 901 is loaded, the screen clears, the hero
# glides to the arrival spawn and gets its controls back.
# -DSIM -DSCRIPT -DFIXTURES -DASSETS (the built Assets) -DWORK
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/Assets/Saves/Elevator ${WORK}/Assets/Maps/RoomBackground)
foreach(shared IN ITEMS Sprites Sounds Fonts)
    if(EXISTS ${ASSETS}/${shared})
        file(CREATE_LINK ${ASSETS}/${shared} ${WORK}/Assets/${shared} SYMBOLIC)
    endif()
endforeach()
# the shipped settings, never the player's: a rebound key must not change the run
        file(GLOB shipped_settings ${SETTINGS}/*.txt)
        file(MAKE_DIRECTORY ${WORK}/Assets/Settings)
        file(COPY ${shipped_settings} DESTINATION ${WORK}/Assets/Settings)
file(COPY ${FIXTURES}/Assets/Maps DESTINATION ${WORK}/Assets)
file(COPY_FILE ${WORK}/Assets/Maps/Rooms/Room902.json ${WORK}/Assets/Maps/Rooms/Room1.json)
# The fixture tilesets only need 20 cells of 32 x 32: any shipped tileset picture serves.
file(GLOB pictures ${ASSETS}/Maps/Tilesets/*.png)
list(GET pictures 0 picture)
foreach(name IN ITEMS Test City Boss)
    file(COPY_FILE ${picture} ${WORK}/Assets/Maps/Tilesets/${name}.png)
endforeach()

execute_process(
    COMMAND ${SIM} --headless --frames 420 --script ${SCRIPT} --trace ${WORK}/trace.jsonl --shot 419:${WORK}/arrived.png
    WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE status
    OUTPUT_FILE ${WORK}/stdout.txt
    ERROR_FILE ${WORK}/stderr.txt)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "vaelor-sim failed (${status}), see ${WORK}")
endif()

file(STRINGS ${WORK}/trace.jsonl lines)
set(saw_dark FALSE)
set(saw_new_room_dark FALSE)
set(arrival_x "")
foreach(line IN LISTS lines)
    string(JSON scene GET "${line}" scene)
    if(NOT scene EQUAL 2)
        continue()
    endif()
    string(JSON room GET "${line}" roomId)
    string(JSON alpha GET "${line}" fadeAlpha)
    if(room EQUAL 1 AND alpha EQUAL 255)
        set(saw_dark TRUE)
    endif()
    if(room EQUAL 901 AND alpha GREATER 200)
        set(saw_new_room_dark TRUE)
    endif()
    string(JSON moving GET "${line}" isRoomTransition)
    if(room EQUAL 901 AND NOT moving AND arrival_x STREQUAL "")
        string(JSON arrival_x GET "${line}" hero x)
    endif()
endforeach()
list(GET lines -1 last)
string(JSON room GET "${last}" roomId)
string(JSON moving GET "${last}" isRoomTransition)
string(JSON alpha GET "${last}" fadeAlpha)
string(JSON control GET "${last}" hero controlEnabled)
if(NOT saw_dark)
    message(FATAL_ERROR "the screen never went black in room 1")
endif()
if(NOT saw_new_room_dark)
    message(FATAL_ERROR "room 901 did not start behind the black screen")
endif()
if(NOT room EQUAL 901 OR moving OR NOT alpha EQUAL 0 OR NOT control)
    message(FATAL_ERROR "after the crossing: room ${room}, transition ${moving}, fade alpha ${alpha}, control ${control}")
endif()
# The glide ends on the arrival spawn of door 1 in room 901, at x 60.
if(arrival_x STREQUAL "" OR arrival_x LESS 58 OR arrival_x GREATER 62)
    message(FATAL_ERROR "the hero arrived at x '${arrival_x}', not at the arrival spawn (60)")
endif()
