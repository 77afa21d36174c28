# Files that ship with the game but that a player changes (settings) are copied
# into Assets/ only when they are missing there, so a rebuild never overwrites
# the player's choices. Saves are never written by the build; only their
# folders are made.
set(VK_SHIPPED_STAMP ${CMAKE_BINARY_DIR}/shipped-files.stamp)
file(GLOB_RECURSE VK_SHIPPED_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/settings/*)
add_custom_command(
    OUTPUT ${VK_SHIPPED_STAMP}
    COMMAND ${CMAKE_COMMAND}
        -DSRC=${CMAKE_SOURCE_DIR}/content/settings
        -DDST=${VK_ASSETS_DIR}
        -P ${CMAKE_SOURCE_DIR}/cmake/InstallShipped.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${VK_SHIPPED_STAMP}
    DEPENDS ${VK_SHIPPED_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/InstallShipped.cmake
    COMMENT "Shipping default settings (kept where the player has some)")
add_custom_target(vk-shipped-files DEPENDS ${VK_SHIPPED_STAMP})
