# The feel of a fight in the real game: hit-stop, sparks, dust, smoke and coin
# glints, read from a runner trace of room 1's Trash fight (private folder).
if(TARGET vaelor-sim)
    add_test(NAME effects_impact_room1
        COMMAND ${CMAKE_COMMAND}
            -DSIM=$<TARGET_FILE:vaelor-sim>
            -DSCRIPT=${CMAKE_SOURCE_DIR}/tests/enemies/sim/TrashKillRoom1.txt
            -DASSETS=${VK_ASSETS_DIR}
            -DSETTINGS=${CMAKE_SOURCE_DIR}/content/settings
            -DWORK=${CMAKE_BINARY_DIR}/effects-impact-room1
            -DFRAMES=1200
            -P ${CMAKE_SOURCE_DIR}/tests/effects/CheckImpactEffects.cmake
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(effects_impact_room1 PROPERTIES TIMEOUT 1800)
endif()
