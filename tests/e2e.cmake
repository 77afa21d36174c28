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
            -DFRAMES=2100
            -P ${CMAKE_SOURCE_DIR}/tests/e2e/CheckFirstRooms.cmake
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    # one of the longest tests: start it early instead of at the tail of a
    # parallel run
    set_tests_properties(e2e_first_rooms PROPERTIES TIMEOUT 1800 COST 300)
endif()

# The headless runner computes the very frames the windowed one shows: PLAY
# and room 1's fight, once each way, must give the same trace bytes and the
# same picture of a frame of the fight.
if(TARGET vaelor-sim)
    add_test(NAME e2e_headless_same_trace
        COMMAND ${CMAKE_COMMAND}
            -DSIM=$<TARGET_FILE:vaelor-sim>
            -DSCRIPT=${CMAKE_SOURCE_DIR}/tests/e2e/FirstRooms.txt
            -DASSETS=${VK_ASSETS_DIR}
            -DSETTINGS=${CMAKE_SOURCE_DIR}/content/settings
            -DWORK=${CMAKE_BINARY_DIR}/e2e-headless-same-trace
            -DFRAMES=300
            -DSHOT=240
            -P ${CMAKE_SOURCE_DIR}/tests/e2e/CheckHeadlessSameTrace.cmake
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(e2e_headless_same_trace PROPERTIES TIMEOUT 900 COST 200)
endif()

# The same first rooms played for their sounds (and on into the dash closet
# beside room 2 for the chest): the trace's sound log must show every new
# effect at its event.
if(TARGET vaelor-sim)
    add_test(NAME e2e_first_rooms_sounds
        COMMAND ${CMAKE_COMMAND}
            -DSIM=$<TARGET_FILE:vaelor-sim>
            -DSCRIPT=${CMAKE_SOURCE_DIR}/tests/e2e/SoundsFirstRooms.txt
            -DASSETS=${VK_ASSETS_DIR}
            -DSETTINGS=${CMAKE_SOURCE_DIR}/content/settings
            -DWORK=${CMAKE_BINARY_DIR}/e2e-first-rooms-sounds
            -DFRAMES=2339
            -P ${CMAKE_SOURCE_DIR}/tests/e2e/CheckSounds.cmake
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(e2e_first_rooms_sounds PROPERTIES TIMEOUT 1800 COST 300)
endif()
