# The rooms through the runner: a door crossing in a world made of the
# fixture rooms (a private folder, so the real world and saves are untouched).
if(TARGET vaelor-sim)
    add_test(NAME world_runner_door_crossing
        COMMAND ${CMAKE_COMMAND}
            -DSIM=$<TARGET_FILE:vaelor-sim>
            -DSETTINGS=${CMAKE_SOURCE_DIR}/content/settings
            -DSCRIPT=${CMAKE_SOURCE_DIR}/tests/world/sim/DoorWalk.txt
            -DFIXTURES=${CMAKE_SOURCE_DIR}/tests/world/fixtures
            -DASSETS=${VK_ASSETS_DIR}
            -DWORK=${CMAKE_BINARY_DIR}/world-runner-door
            -P ${CMAKE_SOURCE_DIR}/tests/world/sim/CheckDoorWalk.cmake
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(world_runner_door_crossing PROPERTIES TIMEOUT 1800)
endif()

# Door crossings that must always end: walking back and forth through room 5's
# left door, and pausing while the hero jumps through it.
if(TARGET vaelor-sim)
    foreach(run IN ITEMS "back_and_forth|fixtures/door-soft-lock/BackAndForth.txt|420|5"
                         "paused_mid_air|sim/PauseMidAirCrossing.txt|300|2")
        string(REPLACE "|" ";" fields "${run}")
        list(GET fields 0 name)
        list(GET fields 1 script)
        list(GET fields 2 frames)
        list(GET fields 3 room)
        add_test(NAME world_runner_crossing_${name}
            COMMAND ${CMAKE_COMMAND}
                -DSIM=$<TARGET_FILE:vaelor-sim>
                -DSCRIPT=${CMAKE_SOURCE_DIR}/tests/world/${script}
                -DFRAMES=${frames}
                -DMAX_FRAMES=240
                -DEXPECT_ROOM=${room}
                -DFIXTURE=${CMAKE_SOURCE_DIR}/tests/world/fixtures/door-soft-lock
                -DASSETS=${VK_ASSETS_DIR}
                -DSETTINGS=${CMAKE_SOURCE_DIR}/content/settings
                -DSUPPORT=${CMAKE_SOURCE_DIR}/tests/support
                -DWORK=${CMAKE_BINARY_DIR}/world-runner-crossing-${name}
                -P ${CMAKE_SOURCE_DIR}/tests/world/sim/CheckCrossingsEnd.cmake
            WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
        set_tests_properties(world_runner_crossing_${name} PROPERTIES TIMEOUT 600)
    endforeach()
endif()
