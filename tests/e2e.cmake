# End-to-end: the real game through vaelor-sim, played from the main menu
# through rooms 1, 2 and 3 in a private folder (the build's own saves and
# settings stay untouched, and a player's save cannot change the run).
if(TARGET vaelor-sim)
    add_test(NAME e2e_first_rooms
        COMMAND ${CMAKE_COMMAND}
            -DSIM=$<TARGET_FILE:vaelor-sim>
            -DSCRIPT=${CMAKE_SOURCE_DIR}/tests/e2e/FirstRooms.txt
            -DASSETS=${VK_ASSETS_DIR}
            -DSETTINGS=${CMAKE_SOURCE_DIR}/content/settings
            -DWORK=${CMAKE_BINARY_DIR}/e2e-first-rooms
            -DFRAMES=1700
            -P ${CMAKE_SOURCE_DIR}/tests/e2e/CheckFirstRooms.cmake
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    # one of the longest tests: start it early instead of at the tail of a
    # parallel run
    set_tests_properties(e2e_first_rooms PROPERTIES TIMEOUT 1800 COST 300)
endif()
