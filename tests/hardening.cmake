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
