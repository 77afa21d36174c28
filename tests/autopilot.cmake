# vk-autopilot: a test-side player (tests/support/autopilot) that plays the
# real game from a new game and writes its inputs as a vaelor-sim script.
add_executable(vk-autopilot ${CMAKE_SOURCE_DIR}/tests/support/autopilot/Autopilot.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/autopilot/RoomGrid.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/autopilot/Combat.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/autopilot/Bosses.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/autopilot/Moves.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/autopilot/Ending.cpp)
target_link_libraries(vk-autopilot PRIVATE vaelor)
target_compile_definitions(vk-autopilot PRIVATE VK_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_dependencies(vk-autopilot assets)

if(TARGET vaelor-sim)
    add_test(NAME e2e_autopilot_replays
        COMMAND ${CMAKE_COMMAND}
            -DPILOT=$<TARGET_FILE:vk-autopilot>
            -DSIM=$<TARGET_FILE:vaelor-sim>
            -DASSETS=${VK_ASSETS_DIR}
            -DSETTINGS=${CMAKE_SOURCE_DIR}/content/settings
            -DBUILD=${CMAKE_BINARY_DIR}
            -DWORK=${CMAKE_BINARY_DIR}/e2e-autopilot
            -DFRAMES=1500
            -P ${CMAKE_SOURCE_DIR}/tests/e2e/CheckAutopilotReplay.cmake
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(e2e_autopilot_replays PROPERTIES TIMEOUT 600)
endif()

# From a new game to the King's arena (room 14): the rooms, the chests, the
# statues and the elevator of the first half, with no death on the way.
if(TARGET vaelor-sim)
    add_test(NAME e2e_autopilot_first_half
        COMMAND ${CMAKE_COMMAND}
            -DPILOT=$<TARGET_FILE:vk-autopilot>
            -DSIM=$<TARGET_FILE:vaelor-sim>
            -DASSETS=${VK_ASSETS_DIR}
            -DSETTINGS=${CMAKE_SOURCE_DIR}/content/settings
            -DBUILD=${CMAKE_BINARY_DIR}
            -DWORK=${CMAKE_BINARY_DIR}/e2e-autopilot-first-half
            -DFRAMES=30000
            -P ${CMAKE_SOURCE_DIR}/tests/e2e/CheckAutopilotFirstHalf.cmake
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(e2e_autopilot_first_half PROPERTIES TIMEOUT 600)
endif()

# the planner's own tests (tests/autopilot) build its room grid in
if(TARGET test_autopilot)
    target_sources(test_autopilot PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/autopilot/RoomGrid.cpp
        ${CMAKE_SOURCE_DIR}/tests/support/autopilot/Moves.cpp
        ${CMAKE_SOURCE_DIR}/tests/support/autopilot/Combat.cpp
        ${CMAKE_SOURCE_DIR}/tests/support/autopilot/Ending.cpp)
endif()
