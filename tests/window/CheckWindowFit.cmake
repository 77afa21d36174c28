# Runs vaelor-sim on a virtual screen of a given size (its own Xvfb) with a
# script that clicks through the menus in the window's own pixels, then
# checks in the trace that the window has the expected size and that each
# click landed on the control drawn there:
#   CASE=small: 1366 x 768; SETTINGS opens, RETURN closes, PLAY starts the
#               game, the pause opens and RESUME closes it.
#   CASE=fullscreen: 1600 x 1200 after F11; a click in the bar does nothing,
#               CREDITS opens.
# cmake -DSIM=<vaelor-sim> -DSCRIPT=<script> -DASSETS=<built Assets> -DSETTINGS=<content/settings>
#       -DWORK=<scratch> -DCASE=small|fullscreen -DSCREEN=WxH -DFRAMES=<n> -P CheckWindowFit.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../support/SimFolder.cmake)
vk_prepare_sim_folder(${WORK} ${ASSETS} ${SETTINGS})

execute_process(
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/../support/with-xvfb.sh ${SCREEN} ${SIM} --frames ${FRAMES} --script ${SCRIPT}
            --trace ${WORK}/trace.jsonl --shot 15:${WORK}/first.png
    WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE status
    OUTPUT_FILE ${WORK}/stdout.txt
    ERROR_FILE ${WORK}/stderr.txt)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "vaelor-sim failed (${status}), see ${WORK}")
endif()
file(STRINGS ${WORK}/trace.jsonl frames)

# frame -> "scene menuScreen pause width height"
function(state_at frame out)
    list(GET frames ${frame} line)
    string(JSON scene GET "${line}" scene)
    string(JSON screen GET "${line}" menuScreen)
    string(JSON pause GET "${line}" flags isPauseOpen)
    string(JSON width GET "${line}" window width)
    string(JSON height GET "${line}" window height)
    set(${out} "${scene} ${screen} ${pause} ${width} ${height}" PARENT_SCOPE)
endfunction()

function(expect frame want what)
    state_at(${frame} got)
    if(NOT got STREQUAL want)
        message(FATAL_ERROR "frame ${frame} (${what}): scene/menu/pause/width/height '${got}', expected '${want}'")
    endif()
endfunction()

# scene: 1 menu, 2 game; menuScreen: 0 main, 2 settings, 3 credits
if(CASE STREQUAL "small")
    expect(3 "1 0 OFF 1365 768" "the window fits the screen at 16:9")
    expect(15 "1 2 OFF 1365 768" "SETTINGS clicked")
    expect(30 "1 0 OFF 1365 768" "RETURN clicked")
    expect(90 "2 0 OFF 1365 768" "PLAY clicked")
    expect(105 "2 0 ON 1365 768" "Escape opens the pause")
    expect(125 "2 0 OFF 1365 768" "RESUME clicked")
elseif(CASE STREQUAL "fullscreen")
    expect(1 "1 0 OFF 1600 900" "windowed before F11: the largest 16:9 that fits")
    expect(8 "1 0 OFF 1600 1200" "fullscreen takes the whole screen")
    expect(18 "1 0 OFF 1600 1200" "a click in the bar")
    expect(30 "1 3 OFF 1600 1200" "CREDITS clicked")
else()
    message(FATAL_ERROR "unknown CASE ${CASE}")
endif()
message(STATUS "${CASE}: every click landed")
