# Runs vaelor-sim on a script that walks into room 1's Trash and strikes it,
# then reads the trace: the Trash lies dead, its reward of 30 was paid once,
# the counter has counted up to it, the coins have reached the hero, and the
# HUD showed the hero's wounds.
# The game runs in WORK, whose Assets/ links to the built content but holds a
# fresh Saves/ and the shipped Settings/ (a new game writes its save there).
#   cmake -DSIM=<vaelor-sim> -DSCRIPT=<script> -DASSETS=<built Assets> -DSETTINGS=<content/settings>
#         -DWORK=<scratch folder> -DTRACE=<out.jsonl> -DFRAMES=<n> -P CheckTrashKill.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../support/SimFolder.cmake)
vk_prepare_sim_folder(${WORK} ${ASSETS} ${SETTINGS})

execute_process(
    COMMAND ${SIM} --headless --frames ${FRAMES} --script ${SCRIPT} --trace ${TRACE}
    WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE run_result
    OUTPUT_QUIET)
if(NOT run_result EQUAL 0)
    message(FATAL_ERROR "vaelor-sim failed: ${run_result}")
endif()

file(STRINGS ${TRACE} frames)
list(LENGTH frames frame_count)
if(frame_count LESS ${FRAMES})
    message(FATAL_ERROR "the trace holds ${frame_count} frames, expected ${FRAMES}")
endif()

set(killed_at -1)
set(hurt_shown FALSE)
set(max_money 0)
set(index 0)
foreach(frame IN LISTS frames)
    string(JSON money GET "${frame}" money)
    if(money GREATER max_money)
        set(max_money ${money})
    endif()
    string(JSON shown_life GET "${frame}" hudShownLife)
    string(JSON scene GET "${frame}" scene)
    if(scene EQUAL 2 AND shown_life GREATER 0 AND shown_life LESS 100)
        set(hurt_shown TRUE)
    endif()
    if(killed_at LESS 0)
        string(JSON enemy_count LENGTH "${frame}" enemies)
        if(enemy_count GREATER 0)
            math(EXPR last "${enemy_count} - 1")
            foreach(e RANGE ${last})
                string(JSON kind GET "${frame}" enemies ${e} kind)
                string(JSON state GET "${frame}" enemies ${e} state)
                if(kind EQUAL 3 AND state EQUAL 3)
                    set(killed_at ${index})
                endif()
            endforeach()
        endif()
    endif()
    math(EXPR index "${index} + 1")
endforeach()

if(killed_at LESS 0)
    message(FATAL_ERROR "no Trash died in ${frame_count} frames")
endif()
list(GET frames -1 final)
string(JSON money GET "${final}" money)
string(JSON shown GET "${final}" displayedMoney)
string(JSON reward GET "${final}" lastReward)
string(JSON coins GET "${final}" coinCount)
if(NOT money EQUAL 30 OR NOT max_money EQUAL 30)
    message(FATAL_ERROR "money ends at ${money} (at most ${max_money}); one Trash pays 30 once")
endif()
if(NOT reward EQUAL 30)
    message(FATAL_ERROR "last reward ${reward}, expected 30")
endif()
if(NOT shown EQUAL money)
    message(FATAL_ERROR "the counter shows ${shown} of ${money}")
endif()
if(NOT coins EQUAL 0)
    message(FATAL_ERROR "${coins} coins are still flying at the end")
endif()
if(NOT hurt_shown)
    message(FATAL_ERROR "the HUD never showed a wounded hero")
endif()
message(STATUS "Trash killed at frame ${killed_at}; money ${money}, shown ${shown}")
