# The Goddess's arena in the real game: a scripted run in room 23 that makes
# her create and fire her orbs, checked in the runner's trace.
if(TARGET vaelor-sim)
    add_test(NAME boss_goddess_sparks_room23
        COMMAND ${CMAKE_COMMAND}
            -DSIM=$<TARGET_FILE:vaelor-sim>
            -DSCRIPT=${CMAKE_SOURCE_DIR}/tests/goddess/sim/GoddessSparksRoom23.txt
            -DWORK=${CMAKE_BINARY_DIR}/boss_goddess_sparks_room23
            -DASSETS=${CMAKE_BINARY_DIR}/Assets
            -DFRAMES=720
            -DSETTINGS=${CMAKE_SOURCE_DIR}/content/settings
            -P ${CMAKE_SOURCE_DIR}/tests/goddess/sim/CheckGoddessSparks.cmake
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(boss_goddess_sparks_room23 PROPERTIES TIMEOUT 600)
endif()

# Her ending heard in the real game: the gate locking the hero in and opening
# after her fall, and the credits theme from the first frame of the credits.
if(TARGET vaelor-sim)
    add_test(NAME boss_goddess_ending_sounds_room23
        COMMAND ${CMAKE_COMMAND}
            -DSIM=$<TARGET_FILE:vaelor-sim>
            -DSCRIPT=${CMAKE_SOURCE_DIR}/tests/goddess/sim/GoddessEnding.txt
            -DWORK=${CMAKE_BINARY_DIR}/boss_goddess_ending_sounds_room23
            -DASSETS=${CMAKE_BINARY_DIR}/Assets
            -DFRAMES=1000
            -DSETTINGS=${CMAKE_SOURCE_DIR}/content/settings
            -P ${CMAKE_SOURCE_DIR}/tests/goddess/sim/CheckGoddessEnding.cmake
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(boss_goddess_ending_sounds_room23 PROPERTIES TIMEOUT 600)
endif()
