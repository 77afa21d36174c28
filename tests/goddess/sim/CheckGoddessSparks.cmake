# Runs vaelor-sim from a save in room 23: the Goddess's arena loads with her
# alone and her bar; the test keys make her create her orbs and, once they
# have drifted to the far sides, fire the band. Checked in the runner's trace.
#   cmake -DSIM=<vaelor-sim> -DSCRIPT=<script> -DWORK=<scratch dir> -DASSETS=<built Assets>
#         -DFRAMES=<n> -P CheckGoddessSparks.cmake

# A scratch Assets tree: the built folders linked, fresh settings, our own save.
include(${CMAKE_CURRENT_LIST_DIR}/../../support/SimFolder.cmake)
vk_prepare_sim_folder(${WORK} ${ASSETS} ${SETTINGS})
vk_write_save(${WORK} 23 1 1 1 3)

set(TRACE ${WORK}/trace.jsonl)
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

set(index 0)
set(orbs_at -1)
set(firing_at -1)
set(firing_frames 0)
foreach(frame IN LISTS frames)
    string(JSON room ERROR_VARIABLE no_room GET "${frame}" roomId)
    if(NOT no_room AND room EQUAL 23)
        string(JSON enemy_count LENGTH "${frame}" enemies)
        string(JSON bar_count LENGTH "${frame}" bossBars)
        if(NOT enemy_count EQUAL 1 OR NOT bar_count EQUAL 1)
            message(FATAL_ERROR "frame ${index}: ${enemy_count} enemies and ${bar_count} bars in her arena")
        endif()
        string(JSON kind GET "${frame}" enemies 0 kind)
        string(JSON life GET "${frame}" enemies 0 life)
        string(JSON title GET "${frame}" bossBars 0 title)
        if(NOT kind EQUAL 7 OR NOT title STREQUAL "The Goddess" OR NOT life EQUAL 60)
            message(FATAL_ERROR "frame ${index}: kind ${kind}, life ${life}, bar '${title}'")
        endif()
        string(JSON orbs GET "${frame}" enemies 0 orbsActive)
        string(JSON firing GET "${frame}" enemies 0 orbsFiring)
        if(orbs AND orbs_at LESS 0)
            set(orbs_at ${index})
        endif()
        if(firing)
            math(EXPR firing_frames "${firing_frames} + 1")
            if(firing_at LESS 0)
                set(firing_at ${index})
            endif()
        endif()
    endif()
    math(EXPR index "${index} + 1")
endforeach()

# the orbs appear on her clip's damage frame, a few tenths of a second after
# the key; the band burns 2.5 s (150 frames) from a little after 500
if(orbs_at LESS 100 OR orbs_at GREATER 160)
    message(FATAL_ERROR "the orbs appeared at frame ${orbs_at}")
endif()
if(firing_at LESS 500 OR firing_at GREATER 560)
    message(FATAL_ERROR "the band fired at frame ${firing_at}")
endif()
if(firing_frames LESS 140 OR firing_frames GREATER 160)
    message(FATAL_ERROR "the band burned for ${firing_frames} frames")
endif()
message(STATUS "orbs at ${orbs_at}, band from ${firing_at} for ${firing_frames} frames")
