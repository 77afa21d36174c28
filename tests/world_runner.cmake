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
