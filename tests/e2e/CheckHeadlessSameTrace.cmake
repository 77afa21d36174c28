# The same script and seed, once windowed (every frame drawn and shown) and
# once headless (only the screenshot's frame drawn): the two traces must be
# the same bytes, and so must the two screenshots of the same frame.
# cmake -DSIM=<vaelor-sim> -DSCRIPT=<script> -DASSETS=<built Assets> -DSETTINGS=<content/settings>
#       -DWORK=<scratch folder> -DFRAMES=<n> -DSHOT=<frame> -P CheckHeadlessSameTrace.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../support/SimFolder.cmake)

foreach(mode IN ITEMS windowed headless)
    vk_prepare_sim_folder(${WORK}/${mode} ${ASSETS} ${SETTINGS})
    set(flag "")
    if(mode STREQUAL "headless")
        set(flag "--headless")
    endif()
    execute_process(
        COMMAND ${SIM} ${flag} --frames ${FRAMES} --seed 5 --script ${SCRIPT} --trace ${WORK}/${mode}/trace.jsonl
                --shot ${SHOT}:${WORK}/${mode}/shot.png
        WORKING_DIRECTORY ${WORK}/${mode}
        RESULT_VARIABLE status
        OUTPUT_FILE ${WORK}/${mode}/stdout.txt
        ERROR_FILE ${WORK}/${mode}/stderr.txt)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "vaelor-sim ${flag} failed (${status}), see ${WORK}/${mode}")
    endif()
endforeach()

file(STRINGS ${WORK}/headless/trace.jsonl headless_frames)
list(LENGTH headless_frames count)
if(NOT count EQUAL ${FRAMES})
    message(FATAL_ERROR "the headless trace holds ${count} frames, expected ${FRAMES}")
endif()
list(GET headless_frames -1 last)
string(JSON scene GET "${last}" scene)
if(NOT scene EQUAL 2)
    message(FATAL_ERROR "the run never reached the game scene: nothing to compare")
endif()

file(SHA256 ${WORK}/windowed/trace.jsonl windowed_trace)
file(SHA256 ${WORK}/headless/trace.jsonl headless_trace)
if(NOT windowed_trace STREQUAL headless_trace)
    file(STRINGS ${WORK}/windowed/trace.jsonl windowed_frames)
    set(index 0)
    foreach(line IN LISTS windowed_frames)
        list(GET headless_frames ${index} other)
        if(NOT line STREQUAL other)
            message(FATAL_ERROR "the traces part at frame ${index}:\n windowed ${line}\n headless ${other}")
        endif()
        math(EXPR index "${index} + 1")
    endforeach()
    message(FATAL_ERROR "the traces differ (in length)")
endif()
file(SHA256 ${WORK}/windowed/shot.png windowed_shot)
file(SHA256 ${WORK}/headless/shot.png headless_shot)
if(NOT windowed_shot STREQUAL headless_shot)
    message(FATAL_ERROR "the screenshots of frame ${SHOT} differ: ${WORK}/windowed/shot.png ${WORK}/headless/shot.png")
endif()
message(STATUS "${FRAMES} frames: the same trace and the same picture of frame ${SHOT}")
