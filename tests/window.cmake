# The window on screens that are not 1920 x 1080: each run has its own virtual
# screen of that size (tests/window/CheckWindowFit.cmake).
find_program(VK_XVFB Xvfb)
if(TARGET vaelor-sim AND VK_XVFB)
    foreach(case IN ITEMS small fullscreen)
        if(case STREQUAL "small")
            set(screen 1366x768)
            set(script SmallScreen.txt)
            set(frames 130)
        else()
            set(screen 1600x1200)
            set(script Fullscreen4x3.txt)
            set(frames 32)
        endif()
        add_test(NAME window_fit_${case}
            COMMAND ${CMAKE_COMMAND}
                -DSIM=$<TARGET_FILE:vaelor-sim>
                -DSCRIPT=${CMAKE_SOURCE_DIR}/tests/window/${script}
                -DASSETS=${VK_ASSETS_DIR}
                -DSETTINGS=${CMAKE_SOURCE_DIR}/content/settings
                -DWORK=${CMAKE_BINARY_DIR}/window-fit-${case}
                -DCASE=${case} -DSCREEN=${screen} -DFRAMES=${frames}
                -P ${CMAKE_SOURCE_DIR}/tests/window/CheckWindowFit.cmake
            WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
        set_tests_properties(window_fit_${case} PROPERTIES TIMEOUT 600)
    endforeach()
endif()
