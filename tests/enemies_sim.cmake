# The combat slice in the real world: a scripted run in room 1 that kills a
# Trash and checks the reward in the runner's trace. It plays in a private
# folder, so the new game's save never lands in the build's own Saves.
if(TARGET vaelor-sim)
    add_test(NAME combat_trash_kill_room1
        COMMAND ${CMAKE_COMMAND}
            -DSIM=$<TARGET_FILE:vaelor-sim>
            -DSCRIPT=${CMAKE_SOURCE_DIR}/tests/enemies/sim/TrashKillRoom1.txt
            -DASSETS=${VK_ASSETS_DIR}
            -DSETTINGS=${CMAKE_SOURCE_DIR}/content/settings
            -DWORK=${CMAKE_BINARY_DIR}/combat-trash-kill-room1
            -DTRACE=${CMAKE_BINARY_DIR}/combat-trash-kill-room1/trace.jsonl
            -DFRAMES=1200
            -P ${CMAKE_SOURCE_DIR}/tests/enemies/sim/CheckTrashKill.cmake
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(combat_trash_kill_room1 PROPERTIES TIMEOUT 1800)
endif()
