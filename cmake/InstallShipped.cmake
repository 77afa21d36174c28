# Copy SRC/*.txt to DST/Settings unless already there; make the save folders.
file(MAKE_DIRECTORY ${DST}/Settings ${DST}/Saves ${DST}/Saves/Elevator)
file(GLOB shipped ${SRC}/*.txt)
foreach(f IN LISTS shipped)
    get_filename_component(name ${f} NAME)
    if(NOT EXISTS ${DST}/Settings/${name})
        file(COPY ${f} DESTINATION ${DST}/Settings)
    endif()
endforeach()
