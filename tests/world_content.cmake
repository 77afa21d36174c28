# World content checks (not GoogleTest): the validator on the built world, the
# same world after a round trip through the real Tiled editor, the validator's
# own fault detection on broken rooms, and byte-identical regeneration.
set(vk_world_check_dir ${CMAKE_SOURCE_DIR}/tests/world_content)

add_test(NAME world_content_rules
    COMMAND vk-worldcheck ${VK_ASSETS_DIR}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})

# the walk that proves the progression moves the hero as far as the game does
add_test(NAME world_content_hero_reach
    COMMAND vk-worldcheck --calibrate
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})

find_program(VK_TILED_EXECUTABLE tiled)
if(VK_TILED_EXECUTABLE)
    add_test(NAME world_content_tiled_round_trip
        COMMAND ${CMAKE_COMMAND}
            -DTILED=${VK_TILED_EXECUTABLE}
            -DASSETS=${VK_ASSETS_DIR}
            -DWORK=${CMAKE_BINARY_DIR}/world-content-tests/tiled
            -DCHECK=$<TARGET_FILE:vk-worldcheck>
            -P ${vk_world_check_dir}/TiledRoundTrip.cmake
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(world_content_tiled_round_trip PROPERTIES TIMEOUT 1800)
endif()

add_test(NAME world_content_catches_faults
    COMMAND ${CMAKE_COMMAND}
        -DSOURCES=${CMAKE_SOURCE_DIR}/content/rooms
        -DASSETS=${VK_ASSETS_DIR}
        -DWORK=${CMAKE_BINARY_DIR}/world-content-tests/faults
        -DROOMC=$<TARGET_FILE:vk-roomc>
        -DCHECK=$<TARGET_FILE:vk-worldcheck>
        -P ${vk_world_check_dir}/CatchesFaults.cmake
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
set_tests_properties(world_content_catches_faults PROPERTIES TIMEOUT 1800)

add_test(NAME world_content_deterministic
    COMMAND ${CMAKE_COMMAND}
        -DSOURCES=${CMAKE_SOURCE_DIR}/content/rooms
        -DASSETS=${VK_ASSETS_DIR}
        -DWORK=${CMAKE_BINARY_DIR}/world-content-tests/again
        -DTILEPAINT=$<TARGET_FILE:vk-tilepaint>
        -DBGPAINT=$<TARGET_FILE:vk-bgpaint>
        -DROOMC=$<TARGET_FILE:vk-roomc>
        -DMINIMAP=$<TARGET_FILE:vk-minimap>
        -P ${vk_world_check_dir}/Deterministic.cmake
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
