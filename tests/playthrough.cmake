# The kept no-cheat play-through from a new game to the credits and back to
# the main menu: replayed headless and checked from its trace. Regenerate it
# with scripts/playthrough.sh when content changes break it.
add_executable(vk-playthrough-check ${CMAKE_SOURCE_DIR}/tests/support/playthrough/CheckMain.cpp)
target_link_libraries(vk-playthrough-check PRIVATE nlohmann_json::nlohmann_json)

if(TARGET vaelor-sim)
    add_test(NAME e2e_playthrough
        COMMAND ${CMAKE_COMMAND}
            -DSIM=$<TARGET_FILE:vaelor-sim>
            -DCHECK=$<TARGET_FILE:vk-playthrough-check>
            -DASSETS=${VK_ASSETS_DIR}
            -DSETTINGS=${CMAKE_SOURCE_DIR}/content/settings
            -DSCRIPT=${CMAKE_SOURCE_DIR}/tests/e2e/playthrough.txt
            -DWORK=${CMAKE_BINARY_DIR}/e2e-playthrough
            -P ${CMAKE_SOURCE_DIR}/tests/e2e/CheckPlaythrough.cmake
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(e2e_playthrough PROPERTIES TIMEOUT 600)
endif()
