# Runs room 1's Trash fight through vaelor-sim and reads the trace for the feel
# of the blows:
#   - every landed blow starts a hit-stop of 3 frames (a light stroke) or 6
#     (heavy, jumping), counted down one per frame, and throws sparks on the
#     frame it lands;
#   - while the hit-stop lasts the world stands still: the hero, the enemies and
#     the particles are exactly as on the frame of the blow;
#   - the kill leaves a smoke puff, the hero's landings raise dust, and the
#     coins glint when they reach the hero.
#   cmake -DSIM=<vaelor-sim> -DSCRIPT=<script> -DASSETS=<built Assets> -DSETTINGS=<content/settings>
#         -DWORK=<scratch folder> -DFRAMES=<n> -P CheckImpactEffects.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../support/SimFolder.cmake)
vk_prepare_sim_folder(${WORK} ${ASSETS} ${SETTINGS})

execute_process(
    COMMAND ${SIM} --frames ${FRAMES} --script ${SCRIPT} --trace ${WORK}/trace.jsonl
    WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE run_result
    OUTPUT_QUIET)
if(NOT run_result EQUAL 0)
    message(FATAL_ERROR "vaelor-sim failed: ${run_result}")
endif()
file(STRINGS ${WORK}/trace.jsonl frames)
list(LENGTH frames frame_count)
if(frame_count LESS ${FRAMES})
    message(FATAL_ERROR "the trace holds ${frame_count} frames, expected ${FRAMES}")
endif()

# The parts of a frame a frozen world must not change.
function(world_of frame out)
    string(JSON hero GET "${frame}" hero)
    string(JSON enemies GET "${frame}" enemies)
    string(JSON particles GET "${frame}" particles)
    set(${out} "${hero}|${enemies}|${particles}" PARENT_SCOPE)
endfunction()

set(blows 0)
set(previous_stop 0)
set(puff_seen FALSE)
set(dust_seen FALSE)
set(glint_seen FALSE)
set(index 0)
foreach(frame IN LISTS frames)
    string(JSON scene GET "${frame}" scene)
    if(NOT scene EQUAL 2)
        math(EXPR index "${index} + 1")
        continue()
    endif()
    string(JSON stop GET "${frame}" hitStopFrames)
    string(JSON sparks GET "${frame}" particles hitSpark)
    string(JSON puffs GET "${frame}" particles deathPuff)
    string(JSON dust GET "${frame}" particles landingDust)
    string(JSON glints GET "${frame}" particles coinSparkle)
    if(puffs GREATER 0)
        set(puff_seen TRUE)
    endif()
    if(dust GREATER 0)
        set(dust_seen TRUE)
    endif()
    if(glints GREATER 0)
        set(glint_seen TRUE)
    endif()
    if(stop GREATER 0 AND previous_stop EQUAL 0)
        math(EXPR blows "${blows} + 1")
        if(NOT stop EQUAL 3 AND NOT stop EQUAL 6)
            message(FATAL_ERROR "frame ${index}: a blow starts a hit-stop of ${stop} frames")
        endif()
        if(NOT sparks GREATER 0)
            message(FATAL_ERROR "frame ${index}: a blow landed without sparks")
        endif()
        world_of("${frame}" landed)
        foreach(k RANGE 1 ${stop})
            math(EXPR at "${index} + ${k}")
            list(GET frames ${at} later)
            string(JSON left GET "${later}" hitStopFrames)
            math(EXPR expected "${stop} - ${k}")
            if(NOT left EQUAL expected)
                message(FATAL_ERROR "frame ${at}: ${left} hit-stop frames left, expected ${expected}")
            endif()
            world_of("${later}" held)
            if(NOT held STREQUAL landed)
                message(FATAL_ERROR "frame ${at}: the world moved during the hit-stop of frame ${index}")
            endif()
        endforeach()
    endif()
    set(previous_stop ${stop})
    math(EXPR index "${index} + 1")
endforeach()

if(blows LESS 3)
    message(FATAL_ERROR "only ${blows} blows started a hit-stop; the Trash takes several")
endif()
foreach(what IN ITEMS puff dust glint)
    if(NOT ${what}_seen)
        message(FATAL_ERROR "no ${what} particles in ${frame_count} frames")
    endif()
endforeach()
message(STATUS "${blows} blows, each held and sparking; puff, dust and glints seen")
