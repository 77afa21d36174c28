# The King's fight in the real world: a scripted run from room 13's statue
# into his arena, checked in the runner's trace. The hero, invulnerable for a
# moment after each hit, falls late in the run: the frames leave time for the
# way back to room 13.
if(TARGET vaelor-sim)
    add_test(NAME boss_king_fight_room14
        COMMAND ${CMAKE_COMMAND}
            -DSIM=$<TARGET_FILE:vaelor-sim>
            -DSETTINGS=${CMAKE_SOURCE_DIR}/content/settings
            -DSCRIPT=${CMAKE_SOURCE_DIR}/tests/bosses/sim/KingFightRoom14.txt
            -DWORK=${CMAKE_BINARY_DIR}/boss_king_fight_room14
            -DASSETS=${CMAKE_BINARY_DIR}/Assets
            -DFRAMES=2100
            -P ${CMAKE_SOURCE_DIR}/tests/bosses/sim/CheckKingFight.cmake
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(boss_king_fight_room14 PROPERTIES TIMEOUT 1800)
endif()

# The Flying Knight in room 4: patrol, notice, attack, hover, hurt.
if(TARGET vaelor-sim)
    add_test(NAME boss_flying_knight_room4
        COMMAND ${CMAKE_COMMAND}
            -DSIM=$<TARGET_FILE:vaelor-sim>
            -DSETTINGS=${CMAKE_SOURCE_DIR}/content/settings
            -DSCRIPT=${CMAKE_SOURCE_DIR}/tests/bosses/sim/KnightRoom4.txt
            -DWORK=${CMAKE_BINARY_DIR}/boss_flying_knight_room4
            -DASSETS=${CMAKE_BINARY_DIR}/Assets
            -DFRAMES=700
            -P ${CMAKE_SOURCE_DIR}/tests/bosses/sim/CheckKnightRoom4.cmake
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(boss_flying_knight_room4 PROPERTIES TIMEOUT 1800)
endif()

# A beaten King stays beaten: his arena is empty and open on every visit.
if(TARGET vaelor-sim)
    add_test(NAME boss_king_stays_beaten_room14
        COMMAND ${CMAKE_COMMAND}
            -DSIM=$<TARGET_FILE:vaelor-sim>
            -DSETTINGS=${CMAKE_SOURCE_DIR}/content/settings
            -DSCRIPT=${CMAKE_SOURCE_DIR}/tests/bosses/sim/KingStaysBeaten.txt
            -DWORK=${CMAKE_BINARY_DIR}/boss_king_stays_beaten_room14
            -DASSETS=${CMAKE_BINARY_DIR}/Assets
            -DFRAMES=1200
            -P ${CMAKE_SOURCE_DIR}/tests/bosses/sim/CheckKingStaysBeaten.cmake
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(boss_king_stays_beaten_room14 PROPERTIES TIMEOUT 1800)
endif()
