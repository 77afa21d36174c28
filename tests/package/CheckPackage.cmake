# Builds the Debian package of this build and checks it as a player's machine
# would see it:
#   - its control data names the game and depends on the SFML runtime;
#   - it holds both programs, the content (with the shipped settings and no
#     saves of whoever built it), the desktop entry with its icons, the
#     licences;
#   - unpacked into a scratch prefix, the runner started from a folder with no
#     Assets/ plays 5 frames from the installed data and writes its save and
#     settings into the XDG data folder, not into the install; and the game
#     itself (the desktop entry's command) reaches its main menu.
# cmake -DCPACK=<cpack> -DCONFIG=<CPackConfig.cmake> -DDPKG_DEB=<dpkg-deb> -DWORK=<scratch> -P CheckPackage.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/out ${WORK}/root ${WORK}/data ${WORK}/cwd)

execute_process(COMMAND ${CPACK} -G DEB --config ${CONFIG} -B ${WORK}/out
    RESULT_VARIABLE status OUTPUT_FILE ${WORK}/cpack.txt ERROR_FILE ${WORK}/cpack-err.txt)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cpack failed (${status}), see ${WORK}/cpack.txt")
endif()
file(GLOB debs ${WORK}/out/vaelor-keth_*.deb)
list(LENGTH debs deb_count)
if(NOT deb_count EQUAL 1)
    message(FATAL_ERROR "expected one vaelor-keth_*.deb, found '${debs}'")
endif()

execute_process(COMMAND ${DPKG_DEB} --field ${debs} Package Depends Section OUTPUT_VARIABLE control)
foreach(want IN ITEMS "Package: vaelor-keth" "libsfml-graphics2.5" "libsfml-window2.5" "libsfml-audio2.5"
                      "libsfml-system2.5" "Section: games")
    string(FIND "${control}" "${want}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the package's control data lacks '${want}':\n${control}")
    endif()
endforeach()

execute_process(COMMAND ${DPKG_DEB} --contents ${debs} OUTPUT_VARIABLE listing)
foreach(want IN ITEMS
        ./usr/bin/vaelor-keth ./usr/bin/vaelor-sim
        ./usr/share/vaelor-keth/Assets/Maps/Rooms/Room23.json
        ./usr/share/vaelor-keth/Assets/Fonts/alagard.ttf
        ./usr/share/vaelor-keth/Assets/Fonts/Figures.otf
        ./usr/share/vaelor-keth/Assets/Settings/SoundSettings.txt
        ./usr/share/vaelor-keth/Assets/Settings/BindingSettings.txt
        ./usr/share/applications/vaelor-keth.desktop
        ./usr/share/icons/hicolor/16x16/apps/vaelor-keth.png
        ./usr/share/icons/hicolor/48x48/apps/vaelor-keth.png
        ./usr/share/icons/hicolor/256x256/apps/vaelor-keth.png
        ./usr/share/doc/vaelor-keth/copyright
        ./usr/share/doc/vaelor-keth/alagard-LICENSE.txt
        ./usr/share/doc/vaelor-keth/ButtonFont2-LICENSE.txt
        ./usr/share/doc/vaelor-keth/Figures-LICENSE.txt)
    string(FIND "${listing}" " ${want}\n" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the package lacks ${want}")
    endif()
endforeach()
foreach(unwanted IN ITEMS "/Assets/Saves" "PlayerSave" "ElevatorRoom-" ".tmp")
    string(FIND "${listing}" "${unwanted}" at)
    if(NOT at EQUAL -1)
        message(FATAL_ERROR "the package ships a player's file (${unwanted})")
    endif()
endforeach()

execute_process(COMMAND ${DPKG_DEB} -x ${debs} ${WORK}/root RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-deb -x failed (${status})")
endif()
file(READ ${WORK}/root/usr/share/applications/vaelor-keth.desktop desktop)
string(REGEX MATCH "\nExec=([^\n]*)" exec_line "${desktop}")
set(exec_command ${CMAKE_MATCH_1})
if(NOT exec_command STREQUAL "vaelor-keth")
    message(FATAL_ERROR "the desktop entry runs '${exec_command}', expected vaelor-keth")
endif()

# the installed data is read only for the player, as under /usr
execute_process(COMMAND chmod -R a-w ${WORK}/root/usr/share/vaelor-keth)
set(ENV{XDG_DATA_HOME} ${WORK}/data)
execute_process(COMMAND ${WORK}/root/usr/bin/vaelor-sim --frames 5 --trace trace.jsonl
    WORKING_DIRECTORY ${WORK}/cwd
    RESULT_VARIABLE status OUTPUT_FILE ${WORK}/sim.txt ERROR_FILE ${WORK}/sim-err.txt)
execute_process(COMMAND chmod -R u+w ${WORK}/root/usr/share/vaelor-keth)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the installed vaelor-sim failed (${status}), see ${WORK}/sim.txt")
endif()
file(STRINGS ${WORK}/cwd/trace.jsonl frames)
list(LENGTH frames frame_count)
if(NOT frame_count EQUAL 5)
    message(FATAL_ERROR "the installed runner's trace (beside the caller) holds ${frame_count} frames, expected 5")
endif()
# (without its two settings files the game would have stopped at once)
foreach(want IN ITEMS Settings/SoundSettings.txt Settings/BindingSettings.txt Saves/Elevator)
    if(NOT EXISTS ${WORK}/data/vaelor-keth/Assets/${want})
        message(FATAL_ERROR "the player's data folder lacks Assets/${want}")
    endif()
endforeach()

# the game itself: started as the desktop entry does, it opens its main menu
# and keeps running until stopped
execute_process(COMMAND timeout 4 ${WORK}/root/usr/bin/${exec_command}
    WORKING_DIRECTORY ${WORK}/cwd
    RESULT_VARIABLE status OUTPUT_FILE ${WORK}/game.txt ERROR_FILE ${WORK}/game-err.txt)
file(READ ${WORK}/game.txt game_out)
string(FIND "${game_out}" "Load Menu" at)
if(NOT status EQUAL 124 OR at EQUAL -1)
    message(FATAL_ERROR "the installed game ended with ${status} before 4 s or never showed its menu, see ${WORK}/game.txt")
endif()
message(STATUS "package ${debs} checked")
