# The Debian package: cpack builds it from this build, the check unpacks it
# into a scratch prefix and starts the installed game from there (see
# tests/package/CheckPackage.cmake).
find_program(VK_DPKG_DEB dpkg-deb)
if(TARGET vaelor-sim AND VK_DPKG_DEB)
    add_test(NAME package_deb
        COMMAND ${CMAKE_COMMAND}
            -DCPACK=${CMAKE_CPACK_COMMAND}
            -DCONFIG=${CMAKE_BINARY_DIR}/CPackConfig.cmake
            -DDPKG_DEB=${VK_DPKG_DEB}
            -DWORK=${CMAKE_BINARY_DIR}/package-check
            -P ${CMAKE_SOURCE_DIR}/tests/package/CheckPackage.cmake
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(package_deb PROPERTIES TIMEOUT 600 COST 60)
endif()
