# Hardening checks that are not GoogleTest: bad room sources, and (under
# clang) the fuzz smoke.
add_test(NAME hardening_roomc_rejects_bad_sources
    COMMAND ${CMAKE_COMMAND}
        -DROOMC=$<TARGET_FILE:vk-roomc>
        -DFIXTURES=${CMAKE_SOURCE_DIR}/tests/fixtures/roomc
        -DWORK=${CMAKE_BINARY_DIR}/hardening/roomc
        -P ${CMAKE_SOURCE_DIR}/tests/hardening/RoomcRejects.cmake
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
set_tests_properties(hardening_roomc_rejects_bad_sources PROPERTIES TIMEOUT 120)

# Broken content: a sample of the built files removed, halved and garbled in
# turn (one entry per way, so they run side by side); the long sweep over
# every file is tests/hardening/asset_sweep.sh with a count of 0 (README).
if(TARGET vaelor-sim)
    foreach(mode IN ITEMS remove halve garble)
        add_test(NAME hardening_asset_sweep_${mode}
            COMMAND bash ${CMAKE_SOURCE_DIR}/tests/hardening/asset_sweep.sh $<TARGET_FILE:vaelor-sim> ${VK_ASSETS_DIR}
                ${CMAKE_SOURCE_DIR}/content/settings ${CMAKE_BINARY_DIR}/hardening/sweep-${mode} ${mode} 1 1
            WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
        set_tests_properties(hardening_asset_sweep_${mode} PROPERTIES TIMEOUT 900 COST 200)
    endforeach()
endif()
