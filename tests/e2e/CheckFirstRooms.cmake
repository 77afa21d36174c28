# Plays the first minute of a new game through vaelor-sim, in a private folder
# whose Assets/ links to the built content but holds its own fresh Saves/ and
# the shipped Settings/ (so a player's save or rebound keys in the build folder
# neither change the run nor get touched by it), then reads the trace:
#   - the game starts in room 1 and the rooms come in the order 1, 2, 3;
#   - the hero exists in every game frame, and every room shows enemies;
#   - room 1's Trash dies and pays 30;
#   - at the end the hero stands in room 3 with its controls back, alive, the
#     screen clear and the camera at its normal follow size, and has walked
#     on from where the door left it (the held D works again);
#   - room 1 teaches its controls in order (walk and jump, the blows, then the
#     parry) and shows the parry before the hero is first hurt, and the lesson
#     is over by room 2;
#   - nothing was reported missing on stdout or stderr.
# cmake -DSIM=<vaelor-sim> -DSCRIPT=<script> -DASSETS=<built Assets> -DSETTINGS=<content/settings>
#       -DWORK=<scratch folder> -DFRAMES=<n> -P CheckFirstRooms.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../support/SimFolder.cmake)
vk_prepare_sim_folder(${WORK} ${ASSETS} ${SETTINGS})

execute_process(
    COMMAND ${SIM} --frames ${FRAMES} --script ${SCRIPT} --trace ${WORK}/trace.jsonl
            --shot 1000:${WORK}/room2.png --shot 1550:${WORK}/room3.png
    WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE status
    OUTPUT_FILE ${WORK}/stdout.txt
    ERROR_FILE ${WORK}/stderr.txt)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "vaelor-sim failed (${status}), see ${WORK}")
endif()

# SFML's "Failed to load image ... Unable to open file", and the game's own
# French error lines ("Erreur de lecture")
file(READ ${WORK}/stdout.txt out_text)
file(READ ${WORK}/stderr.txt err_text)
foreach(word IN ITEMS "Failed to" "Unable to open" "Erreur")
    foreach(stream IN ITEMS out err)
        string(FIND "${${stream}_text}" "${word}" at)
        if(NOT at EQUAL -1)
            string(SUBSTRING "${${stream}_text}" ${at} 160 excerpt)
            message(FATAL_ERROR "std${stream} reports a problem: ${excerpt}")
        endif()
    endforeach()
endforeach()

file(STRINGS ${WORK}/trace.jsonl frames)
list(LENGTH frames frame_count)
if(NOT frame_count EQUAL ${FRAMES})
    message(FATAL_ERROR "the trace holds ${frame_count} frames, expected ${FRAMES} (window closed?)")
endif()

set(rooms "")
set(last_room "")
set(trash_killed FALSE)
set(rooms_without_enemies "")
set(room3_free_x "")
set(hints "")
set(last_hint "")
set(first_hurt_frame "")
set(parry_frame "")
set(index 0)
foreach(frame IN LISTS frames)
    string(JSON scene GET "${frame}" scene)
    if(scene EQUAL 2)
        string(JSON hero_type TYPE "${frame}" hero)
        if(NOT hero_type STREQUAL "OBJECT")
            message(FATAL_ERROR "frame ${index}: the game scene runs without a hero")
        endif()
        string(JSON room GET "${frame}" roomId)
        string(JSON enemy_count LENGTH "${frame}" enemies)
        string(JSON hint GET "${frame}" tutorialHint)
        if(NOT hint STREQUAL last_hint)
            list(APPEND hints ${hint})
            set(last_hint ${hint})
            if(hint EQUAL 2)
                set(parry_frame ${index})
            endif()
        endif()
        string(JSON life_now GET "${frame}" hero life)
        if(first_hurt_frame STREQUAL "" AND life_now LESS 100)
            set(first_hurt_frame ${index})
        endif()
        if(NOT room STREQUAL last_room)
            list(APPEND rooms ${room})
            set(last_room ${room})
            if(enemy_count EQUAL 0)
                list(APPEND rooms_without_enemies ${room})
            endif()
        endif()
        if(room EQUAL 3 AND room3_free_x STREQUAL "")
            string(JSON moving GET "${frame}" isRoomTransition)
            string(JSON control GET "${frame}" hero controlEnabled)
            if(NOT moving AND control)
                string(JSON room3_free_x GET "${frame}" hero x)
            endif()
        endif()
        if(room EQUAL 1 AND enemy_count GREATER 0 AND NOT trash_killed)
            math(EXPR last "${enemy_count} - 1")
            foreach(e RANGE ${last})
                string(JSON kind GET "${frame}" enemies ${e} kind)
                string(JSON state GET "${frame}" enemies ${e} state)
                if(kind EQUAL 3 AND state EQUAL 3)
                    set(trash_killed TRUE)
                endif()
            endforeach()
        endif()
    endif()
    math(EXPR index "${index} + 1")
endforeach()

if(NOT rooms STREQUAL "1;2;3")
    message(FATAL_ERROR "rooms visited in order: '${rooms}', expected 1;2;3 (stuck, or a door leads elsewhere)")
endif()
if(rooms_without_enemies)
    message(FATAL_ERROR "no enemies in room(s) ${rooms_without_enemies}")
endif()
if(NOT trash_killed)
    message(FATAL_ERROR "room 1's Trash never died")
endif()
# hints: -1 none, 0 walk and jump, 1 blows, 2 parry, 3 over
if(NOT hints STREQUAL "0;1;2;3")
    message(FATAL_ERROR "room 1's lesson showed hints '${hints}', expected 0;1;2;3")
endif()
if(NOT first_hurt_frame STREQUAL "" AND NOT parry_frame LESS first_hurt_frame)
    message(FATAL_ERROR "the parry was first shown at frame ${parry_frame}, after the hero was hurt at ${first_hurt_frame}")
endif()

list(GET frames -1 final)
string(JSON money GET "${final}" money)
string(JSON room GET "${final}" roomId)
string(JSON moving GET "${final}" isRoomTransition)
string(JSON alpha GET "${final}" fadeAlpha)
string(JSON control GET "${final}" hero controlEnabled)
string(JSON life GET "${final}" hero life)
string(JSON final_x GET "${final}" hero x)
string(JSON view_w GET "${final}" view size x)
string(JSON view_h GET "${final}" view size y)
if(NOT money EQUAL 30)
    message(FATAL_ERROR "money ${money} at the end, expected the Trash's 30")
endif()
if(NOT room EQUAL 3 OR moving OR NOT alpha EQUAL 0 OR NOT control)
    message(FATAL_ERROR "at the end: room ${room}, transition ${moving}, fade alpha ${alpha}, control ${control}")
endif()
# whole pixels are enough here, and CMake compares integers
string(REGEX REPLACE "\\..*" "" final_x "${final_x}")
string(REGEX REPLACE "\\..*" "" room3_free_x "${room3_free_x}")
math(EXPR walked "${final_x} - ${room3_free_x}")
if(walked LESS 96)
    message(FATAL_ERROR "the hero moved ${walked} px in room 3 after getting its controls back (from x ${room3_free_x})")
endif()
if(NOT life GREATER 0 OR life GREATER 100)
    message(FATAL_ERROR "the hero's life is ${life} at the end")
endif()
if(NOT view_w EQUAL 1920 OR NOT view_h EQUAL 1080)
    message(FATAL_ERROR "the camera shows ${view_w} x ${view_h} at the end, expected the 1920 x 1080 follow size")
endif()
message(STATUS "rooms ${rooms}; money ${money}; life ${life}; walked ${walked} px in room 3")
