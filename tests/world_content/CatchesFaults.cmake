cmake_policy(SET CMP0007 NEW)
# The validator must notice real faults: each case breaks one thing in a copy
# of the built world (a map's JSON, or a room source recompiled) and expects
# the validator to fail with the matching message.
set(cases
    # file | from (regex) | to | expected message
    "Maps/Rooms/Room5.json|\\{\"name\":\"idContainer\",\"type\":\"int\",\"value\":0\\}|{\"name\":\"idContainer\",\"type\":\"int\",\"value\":7}|no container 7"
    "Maps/Rooms/Room13.json|\"name\":\"tsx name\",\"type\":\"string\",\"value\":\"City\"|\"name\":\"tsx name\",\"type\":\"string\",\"value\":\"Forest\"|tsx name 'Forest'"
    "Maps/Rooms/Room7.json|\\{\"name\":\"targetedDoorID\",\"type\":\"int\",\"value\":3\\}|{\"name\":\"targetedDoorID\",\"type\":\"int\",\"value\":9}|has no PlayerDoorSpawn 9"
    "Maps/Rooms/Room14.json|\\{\"name\":\"Boss room\",\"type\":\"int\",\"value\":1\\},||must be a boss room"
    "Maps/Rooms/Room1.json|(\"name\":\"DeathZone\",\"rotation\":0,\"type\":\"\",\"visible\":true,\"width\":[0-9.]+,\"x\":[0-9.]+,\"y\":)[0-9.]+|\\140.0|death zone without solid ground beneath"
    "Maps/Rooms/Room2.json|(\"name\":\"Interaction spawn\",\"rotation\":0,\"type\":\"\",\"visible\":true,\"width\":[0-9.]+,\"x\":[0-9.]+,\"y\":[0-9.]+,\"properties\":.)|\\1{\"name\":\"alpha\",\"type\":\"int\",\"value\":5},|must carry exactly one property"
    "Maps/Rooms/Room9.json|\\{\"name\":\"Ability\",\"type\":\"int\",\"value\":1\\}|{\"name\":\"Ability\",\"type\":\"int\",\"value\":2}|chests must be room 7 dash"
    "Room8.txt|door 2 right 13 -> 9 1|door 2 left 13 -> 9 1|the run chest is reachable without the dash"
    "Room15.txt|door 3 left 14 -> 18 1|door 3 left 49 -> 18 1|the cloud chest is reachable without the run"
    "Room16.txt|door 3 right 12 -> 19 1|door 3 right 49 -> 19 1|reachable before the cloud"
    "Room4.txt|checkpoint 0 27 18|checkpoint 1 27 18|statue room lacks checkpoint 0"
    # the cabin's top stop back on the grid: its floor 5 px under the landing
    "Maps/Rooms/Room12.json|\"x\":944.0,\"y\":347.0|\"x\":944.0,\"y\":352.0|elevator floor at stop id 1 is not flush with its landing (5 map px below)"
    # stop 0 moved without the cabin tiles: the boxes jump on the second visit
    "Maps/Rooms/Room12.json|\"x\":944.0,\"y\":2779.0|\"x\":944.0,\"y\":2784.0|cabin box 0 lies elsewhere on the first visit than on later visits"
    # the cabin parked a row above the street, in mid-air
    "Room12.txt|elevator 28 86 10 24 34|elevator 28 85 10 24 34|elevator stop id 0 has no landing beside the cabin"
    # a Slime back on the lip of the balcony, with the street right below it
    "Room11.txt|enemy slime 33 9 span 30 35|enemy slime 32 5|slime at (32,5) spits into the ground at once"
    # the rise through room 1's hole let go over the hole again: the hero falls back into room 2
    "Maps/Rooms/Room1.json|(\"name\":\"PlayerDoorSpawn\",\"point\":true,\"rotation\":0,\"type\":\"\",\"visible\":true,\"width\":0,\"x\":)1808.0|\\11904.0|door 1: the arrival drops the hero back through its own door"
    # a Frog waiting at the door to the City
    "Room10.txt|enemy frog 55 9 span 51 59|enemy frog 60 9 span 57 61|door 2: an enemy spawns 4.0 tiles from the arrival"
    # the hub's upper Trash patrolling its whole ledge, up to the door from room 3
    "Room2.txt|enemy trash 42 12 span 34 44|enemy trash 42 12|door 4: an enemy patrol comes 0.0 tiles from the arrival"
    # the first thorn pit dug right under the door from the hub
    "Room5.txt|##########:.:###########:..:############
##########\\^\\^\\^###########\\^\\^\\^\\^|######:.:###############:..:############
######^^^###############^^^^|door 1: a hazard lies 2.9 tiles from the arrival"
    # the dash chest's closet walled in again: nothing of the cave behind shows
    "Room7.txt|\\.|:|door 1: the arrival view shows"
    # the King's arena framed as wide as it used to be: the fight shrinks on screen
    "Room14.txt|camera 0 0 25 14|camera 0 0 32 18|the arena's fitted view is 1.60 times the normal view"
    # the hub's bridge east of the statue taken out: walking on from the statue drops into the pit below the east ledge
    "Room2.txt|:====#|:..::#|walking right off the ledge at (28,11) drops the hero into a notch at (32,15) short of the floor at row 13"
    # the dip on room 3's high road open again under its planks
    "Room3.txt|#################=====|#################:::::|walking left off the ledge at (22,14) drops the hero into a notch at (19,15)"
    # the gauntlet flat again, without its planks
    "Room5.txt|=|:|only 1 standing heights can be reached (goal 3)"
)
set(failed 0)
foreach(case IN LISTS cases)
    # split on "|" by hand: the regexes hold brackets that a CMake list would not survive
        set(rest "${case}")
    foreach(i RANGE 2)
        string(FIND "${rest}" "|" bar)
        string(SUBSTRING "${rest}" 0 ${bar} field)
        math(EXPR next "${bar} + 1")
        string(SUBSTRING "${rest}" ${next} -1 rest)
        set(field${i} "${field}")
    endforeach()
    set(file "${field0}")
    set(from "${field1}")
    set(to "${field2}")
    set(expected "${rest}")
    file(REMOVE_RECURSE ${WORK})
    file(MAKE_DIRECTORY ${WORK})
    file(COPY ${ASSETS}/Maps DESTINATION ${WORK})
    if(file MATCHES "\\.txt$")
        file(READ ${SOURCES}/${file} text)
        string(REGEX REPLACE "${from}" "${to}" broken "${text}")
        file(WRITE ${WORK}/${file} "${broken}")
        execute_process(COMMAND ${ROOMC} ${WORK}/Maps/Rooms ${WORK}/${file} RESULT_VARIABLE rc ERROR_VARIABLE err)
        if(NOT rc EQUAL 0)
            message(SEND_ERROR "case '${expected}': the broken source does not compile: ${err}")
            math(EXPR failed "${failed} + 1")
            continue()
        endif()
    else()
        file(READ ${WORK}/${file} text)
        string(REGEX REPLACE "${from}" "${to}" broken "${text}")
    endif()
    if(broken STREQUAL text)
        message(SEND_ERROR "case '${expected}': the mutation did not apply to ${file}")
        math(EXPR failed "${failed} + 1")
        continue()
    endif()
    if(NOT file MATCHES "\\.txt$")
        file(WRITE ${WORK}/${file} "${broken}")
    endif()
    execute_process(COMMAND ${CHECK} ${WORK} --quiet RESULT_VARIABLE rc OUTPUT_VARIABLE out)
    string(FIND "${out}" "${expected}" at)
    if(rc EQUAL 0 OR at EQUAL -1)
        message(SEND_ERROR "case '${expected}': not reported (exit ${rc}):\n${out}")
        math(EXPR failed "${failed} + 1")
    else()
        message(STATUS "caught: ${expected}")
    endif()
endforeach()
if(failed)
    message(FATAL_ERROR "${failed} fault(s) slipped through the validator")
endif()
