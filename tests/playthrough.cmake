# The kept no-cheat play-throughs, replayed headless and checked from their
# traces (tests/e2e/CheckPlaythrough.cmake). Regenerate them with
# scripts/playthrough.sh when content changes break them.
add_executable(vk-playthrough-check ${CMAKE_SOURCE_DIR}/tests/support/playthrough/CheckMain.cpp)
target_link_libraries(vk-playthrough-check PRIVATE nlohmann_json::nlohmann_json)

if(TARGET vaelor-sim)
    # vk_playthrough_test(<name> <script> [<start room> <abilities>])
    function(vk_playthrough_test name script)
        set(start)
        if(ARGC GREATER 2)
            set(start -DSTART_ROOM=${ARGV2} -DSTART_ABILITIES=${ARGV3})
        endif()
        add_test(NAME ${name}
            COMMAND ${CMAKE_COMMAND}
                -DSIM=$<TARGET_FILE:vaelor-sim>
                -DCHECK=$<TARGET_FILE:vk-playthrough-check>
                -DASSETS=${VK_ASSETS_DIR}
                -DSETTINGS=${CMAKE_SOURCE_DIR}/content/settings
                -DSCRIPT=${CMAKE_SOURCE_DIR}/tests/e2e/${script}
                -DROUTE=${CMAKE_SOURCE_DIR}/tests/support/autopilot/Route.txt
                -DWORK=${CMAKE_BINARY_DIR}/${name}
                ${start}
                -P ${CMAKE_SOURCE_DIR}/tests/e2e/CheckPlaythrough.cmake
            WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
        set_tests_properties(${name} PROPERTIES TIMEOUT 600)
    endfunction()
    # the later rooms alone: from room 13's statue (dash and run earned)
    # through the King, the cloud, the Goddess and the credits
    vk_playthrough_test(e2e_playthrough_from_room13 playthrough-room13.txt 13 2)
    # the whole game from a new game
    vk_playthrough_test(e2e_playthrough playthrough.txt)
endif()
