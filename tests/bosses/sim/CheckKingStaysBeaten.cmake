# Runs vaelor-sim from a save at room 13's statue that says the King is
# beaten, as the game writes it. Room 14 must hold no enemy and no boss bar,
# give the hero control back without the boss introduction, keep its doors
# open and let the hero walk on into room 15; the save keeps the flag.
#   cmake -DSIM=<vaelor-sim> -DSCRIPT=<script> -DWORK=<scratch dir> -DASSETS=<built Assets>
#         -DFRAMES=<n> -P CheckKingStaysBeaten.cmake

include(${CMAKE_CURRENT_LIST_DIR}/../../support/SimFolder.cmake)
vk_prepare_sim_folder(${WORK} ${ASSETS} ${SETTINGS})
file(WRITE ${WORK}/Assets/Saves/PlayerSave.txt
    "////////////////////\nCHECKPOINT DATA :\ncheckpointID 0\nroomID 13\nkingDefeated 1\ngoddessDefeated 0\n"
    "////////////////////\nABILITIES DATA :\ncanDash 1\ncanRun 1\nCanCreatePlatform 1\npotionCount 3\n"
    "weaponLevel 0\n")

set(TRACE ${WORK}/trace.jsonl)
execute_process(
    COMMAND ${SIM} --frames ${FRAMES} --script ${SCRIPT} --trace ${TRACE}
    WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE run_result
    OUTPUT_QUIET)
if(NOT run_result EQUAL 0)
    message(FATAL_ERROR "vaelor-sim failed: ${run_result}")
endif()
file(STRINGS ${TRACE} frames)

set(index 0)
set(load_frame -1)
set(control_frame -1)
set(reached_15 -1)
set(locked_frames 0)
foreach(frame IN LISTS frames)
    string(JSON room ERROR_VARIABLE no_room GET "${frame}" roomId)
    if(no_room)
        set(room 0)
    endif()
    if(room EQUAL 14)
        if(load_frame LESS 0)
            set(load_frame ${index})
        endif()
        string(JSON transition GET "${frame}" isRoomTransition)
        if(control_frame LESS 0 AND NOT transition)
            set(control_frame ${index})
        endif()
        string(JSON enemy_count LENGTH "${frame}" enemies)
        string(JSON bar_count LENGTH "${frame}" bossBars)
        string(JSON locked GET "${frame}" doorsLocked)
        string(JSON music GET "${frame}" bossMusic)
        if(NOT enemy_count EQUAL 0 OR NOT bar_count EQUAL 0 OR music)
            message(FATAL_ERROR "frame ${index}: ${enemy_count} enemies, ${bar_count} bars, boss music ${music} "
                                "in a beaten King's room")
        endif()
        if(locked GREATER 0)
            math(EXPR locked_frames "${locked_frames} + 1")
        endif()
    elseif(room EQUAL 15 AND reached_15 LESS 0)
        set(reached_15 ${index})
    endif()
    math(EXPR index "${index} + 1")
endforeach()

if(load_frame LESS 0 OR control_frame LESS 0)
    message(FATAL_ERROR "the hero never reached room 14 (${load_frame}, control at ${control_frame})")
endif()
math(EXPR wait "${control_frame} - ${load_frame}")
if(wait GREATER 90)
    message(FATAL_ERROR "control came back ${wait} frames after room 14 loaded: the boss introduction ran")
endif()
if(locked_frames GREATER 0)
    message(FATAL_ERROR "the arena's doors were locked for ${locked_frames} frames")
endif()
if(reached_15 LESS 0)
    message(FATAL_ERROR "the hero never walked on into room 15")
endif()
file(READ ${WORK}/Assets/Saves/PlayerSave.txt save)
if(NOT save MATCHES "kingDefeated 1\n")
    message(FATAL_ERROR "the save forgot the King's defeat:\n${save}")
endif()
message(STATUS "room 14 at ${load_frame}, control after ${wait} frames, room 15 at ${reached_15}")
