# Installing the game: `cmake --install <build> --prefix P` puts
#   P/bin/vaelor-keth, P/bin/vaelor-sim
#   P/share/vaelor-keth/Assets/...        the generated content, read only
#                                         (Settings/ holds the shipped defaults)
#   P/share/doc/vaelor-keth/              README, copyright, font licences
#   P/share/applications/vaelor-keth.desktop
#   P/share/icons/hicolor/<N>x<N>/apps/vaelor-keth.png
# An installed game finds its data beside its bin/ folder and keeps saves and
# settings under the player's data folder (app/DataFolder.hpp).
# `cpack -G DEB` in the build folder makes the Debian package of the same tree.
include(GNUInstallDirs)

install(TARGETS vaelor-keth vaelor-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Everything the build generated, except what belongs to the player who built
# it: their saves, and their settings (the shipped ones go in instead).
install(DIRECTORY ${VK_ASSETS_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vaelor-keth/Assets
        PATTERN "Saves" EXCLUDE
        PATTERN "Settings" EXCLUDE
        PATTERN "*.tmp" EXCLUDE
        PATTERN "*.tmp.png" EXCLUDE)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/settings/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/vaelor-keth/Assets/Settings
        FILES_MATCHING PATTERN "*.txt")

install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/content/desktop/copyright
              ${VK_ASSETS_DIR}/Fonts/alagard-LICENSE.txt ${VK_ASSETS_DIR}/Fonts/ButtonFont2-LICENSE.txt
              ${VK_ASSETS_DIR}/Fonts/Figures-LICENSE.txt
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vaelor-keth)

install(FILES ${CMAKE_SOURCE_DIR}/content/desktop/vaelor-keth.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size IN ITEMS 16 24 32 48 64 128 256)
    install(FILES ${VK_ASSETS_DIR}/Sprites/Logo/Icon-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME vaelor-keth.png)
endforeach()

# ---- the Debian package
set(CPACK_PACKAGE_NAME vaelor-keth)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_VENDOR "The Vaelor Keth developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "2D side-scrolling action platformer: sword, parry, dash, two bosses")
set(CPACK_PACKAGE_DESCRIPTION
    "A sword-wielding hero crosses 23 rooms of the Forest and the City: light combo, heavy blow, jump strike, parry, potions, dash, run and cloud platforms, six enemy kinds and two bosses.")
set(CPACK_PACKAGE_CONTACT "Vaelor Keth developers <developers@vaelor-keth.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The runtime libraries come from dpkg-shlibdeps (the SFML 2.5 libraries and
# what they pull in); the fonts are copied into the package, so no font
# package is needed.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
