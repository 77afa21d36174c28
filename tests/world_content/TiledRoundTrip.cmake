# Opens every tileset and room map in Tiled and saves it again in place
# (--export-* onto a copy of the Maps folder, so relative paths stay as an
# editor session would leave them), then runs the world validator on the
# re-saved copy: every file must open, and Tiled's rewrite (properties sorted
# by name, default values dropped) must keep the meaning the game reads.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${ASSETS}/Maps DESTINATION ${WORK})
set(ENV{QT_QPA_PLATFORM} offscreen)
function(resave kind path)
    execute_process(COMMAND ${TILED} --export-${kind} json ${path} ${path}.saved
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0 OR NOT EXISTS ${path}.saved)
        message(FATAL_ERROR "Tiled could not open ${path}: ${rc} ${out} ${err}")
    endif()
    # a map whose tileset or pictures did not resolve still exports: catch that
    string(REGEX MATCH "[Ee]rror|[Cc]ould not|[Ff]ailed|[Uu]nable" complaint "${out}${err}")
    if(complaint)
        message(FATAL_ERROR "Tiled complained about ${path}: ${out} ${err}")
    endif()
    file(RENAME ${path}.saved ${path})
endfunction()
foreach(name Forest City)
    resave(tileset ${WORK}/Maps/Tilesets/Tileset-${name}.json)
endforeach()
foreach(n RANGE 1 23)
    resave(map ${WORK}/Maps/Rooms/Room${n}.json)
endforeach()
execute_process(COMMAND ${CHECK} ${WORK} --quiet --edited RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the world no longer holds after a Tiled round trip:\n${out}")
endif()
message(STATUS "${out}")
