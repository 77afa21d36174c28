# Seeds per target from the shipped files: the AnimData files (each behind
# the byte that picks its reader), the settings, a save, the maps and
# tilesets, the room sources. -DROOT=<repo> -DASSETS=<built Assets> -DOUT=<folder>
file(REMOVE_RECURSE ${OUT})
foreach(target IN ITEMS anim save sound_settings binding_settings elevator_states tiled_map tiled_tileset room_loader roomc)
    file(MAKE_DIRECTORY ${OUT}/${target})
endforeach()

set(anim_files
    "Sprites/Enemies/Trash/TrashForestAnimData.txt" "Sprites/Enemies/Trash/TrashCityAnimData.txt"
    "Sprites/Enemies/Flying Knight/FlyingKnightAnimData.txt" "Sprites/Enemies/Goddess/GoddessAnimData.txt"
    "Sprites/Enemies/Boss/KingAnimData.txt" "Sprites/Enemies/NomadAnimData.txt"
    "Sprites/Enemies/Plant/PlantAnimData.txt" "Sprites/Enemies/Slime/SlimeAnimData.txt"
    "Sprites/Player/Hero1AnimData.txt" "Sprites/Player/PlatformCapacityAnimData.txt")
set(selector 0)
foreach(anim IN LISTS anim_files)
    if(EXISTS "${ASSETS}/${anim}")
        file(READ "${ASSETS}/${anim}" text)
        # 'F' is 70: 'F' + n picks reader n (the byte is taken mod 10)
        math(EXPR code "70 + ${selector}")
        string(ASCII ${code} byte)
        file(WRITE ${OUT}/anim/reader-${selector}.txt "${byte}${text}")
    endif()
    math(EXPR selector "${selector} + 1")
endforeach()

file(COPY ${ROOT}/content/settings/SoundSettings.txt DESTINATION ${OUT}/sound_settings)
file(COPY ${ROOT}/content/settings/BindingSettings.txt DESTINATION ${OUT}/binding_settings)
file(WRITE ${OUT}/save/default.txt
    "////////////////////\nCHECKPOINT DATA :\ncheckpointID 0\nroomID 1\n////////////////////\nABILITIES DATA :\n"
    "canDash 0\ncanRun 0\nCanCreatePlatform 0\npotionCount 1\n////////////////////\nPROGRESS DATA :\nmoney 0\n")
file(GLOB saves ${ROOT}/tests/fixtures/save/*)
file(COPY ${saves} DESTINATION ${OUT}/save)
file(WRITE ${OUT}/elevator_states/room12.txt
    "#Elevator ID : 0\nPos ID : 1\n- Lever ID : 0\nLever is active : 1\n- Lever ID : 1\nLever is active : 0\n\n")
file(GLOB elevator_states ${ASSETS}/Saves/Elevator/*.txt)
if(elevator_states)
    file(COPY ${elevator_states} DESTINATION ${OUT}/elevator_states)
endif()

# The smaller maps keep the fuzzer fast; every tileset.
file(GLOB maps ${ASSETS}/Maps/Rooms/Room*.json)
foreach(map IN LISTS maps)
    file(SIZE ${map} size)
    if(size LESS 200000)
        file(COPY ${map} DESTINATION ${OUT}/tiled_map)
        file(COPY ${map} DESTINATION ${OUT}/room_loader)
    endif()
endforeach()
file(GLOB tilesets ${ASSETS}/Maps/Tilesets/*.json)
file(COPY ${tilesets} DESTINATION ${OUT}/tiled_tileset)
file(GLOB rooms ${ROOT}/content/rooms/Room*.txt)
file(COPY ${rooms} DESTINATION ${OUT}/roomc)
