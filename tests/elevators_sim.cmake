# Room 12's shaft crossed with its elevator through the runner, on the
# generated world (a private folder, so the real saves are untouched).
if(TARGET vaelor-sim)
    add_test(NAME elevators_runner_shaft_crossing
        COMMAND ${CMAKE_COMMAND}
            -DSIM=$<TARGET_FILE:vaelor-sim>
            -DSCRIPT=${CMAKE_SOURCE_DIR}/tests/elevators/sim/ShaftCrossing.txt
            -DASSETS=${VK_ASSETS_DIR}
            -DSETTINGS=${CMAKE_SOURCE_DIR}/content/settings
            -DWORK=${CMAKE_BINARY_DIR}/elevators-runner-shaft
            -P ${CMAKE_SOURCE_DIR}/tests/elevators/sim/CheckShaftCrossing.cmake
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(elevators_runner_shaft_crossing PROPERTIES TIMEOUT 1800)
endif()
