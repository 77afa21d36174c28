# The combat slice in the real world: a scripted run in room 1 that kills a
# Trash and checks the reward in the runner's trace.
if(TARGET vaelor-sim)
    add_test(NAME combat_trash_kill_room1
        COMMAND ${CMAKE_COMMAND}
            -DSIM=$<TARGET_FILE:vaelor-sim>
            -DSCRIPT=${CMAKE_SOURCE_DIR}/tests/enemies/sim/TrashKillRoom1.txt
            -DTRACE=${CMAKE_BINARY_DIR}/combat_trash_kill_room1.jsonl
            -DFRAMES=900
            -P ${CMAKE_SOURCE_DIR}/tests/enemies/sim/CheckTrashKill.cmake
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(combat_trash_kill_room1 PROPERTIES TIMEOUT 1800)
endif()
