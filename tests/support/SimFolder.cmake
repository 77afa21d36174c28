# Shared by the scripted-run checks (cmake -P scripts): a private working
# folder for vaelor-sim whose Assets/ links the built content, holds fresh
# copies of the shipped settings and an empty save folder, so a run never
# reads or writes the player's own settings and saves.
#   vk_prepare_sim_folder(<work> <built Assets> <shipped settings dir>)
#   vk_write_save(<work> <room> <dash> <run> <cloud> <potions>)  # checkpoint 0 of <room>
function(vk_prepare_sim_folder work assets settings)
    file(REMOVE_RECURSE ${work})
    file(MAKE_DIRECTORY ${work}/Assets/Saves/Elevator ${work}/Assets/Settings)
    file(GLOB built_dirs LIST_DIRECTORIES true ${assets}/*)
    foreach(dir IN LISTS built_dirs)
        get_filename_component(name ${dir} NAME)
        if(IS_DIRECTORY ${dir} AND NOT name STREQUAL "Saves" AND NOT name STREQUAL "Settings")
            file(CREATE_LINK ${dir} ${work}/Assets/${name} SYMBOLIC)
        endif()
    endforeach()
    file(GLOB shipped_settings ${settings}/*.txt)
    file(COPY ${shipped_settings} DESTINATION ${work}/Assets/Settings)
endfunction()

function(vk_write_save work room dash run cloud potions)
    file(WRITE ${work}/Assets/Saves/PlayerSave.txt
        "////////////////////\nCHECKPOINT DATA :\ncheckpointID 0\nroomID ${room}\n"
        "////////////////////\nABILITIES DATA :\ncanDash ${dash}\ncanRun ${run}\n"
        "CanCreatePlatform ${cloud}\npotionCount ${potions}\n")
endfunction()

# vk_expect_sounds(<trace> <name>...): fails unless each named sound, as the
# trace's sound log writes it ("SFX/Objects/Lever"), starts in some frame
function(vk_expect_sounds trace)
    file(STRINGS ${trace} lines)
    set(missing ${ARGN})
    foreach(line IN LISTS lines)
        string(JSON count LENGTH "${line}" sounds)
        if(count GREATER 0)
            math(EXPR last "${count} - 1")
            foreach(i RANGE ${last})
                string(JSON sound GET "${line}" sounds ${i})
                list(REMOVE_ITEM missing "${sound}")
            endforeach()
        endif()
        if(NOT missing)
            break()
        endif()
    endforeach()
    if(missing)
        message(FATAL_ERROR "never heard in ${trace}: ${missing}")
    endif()
endfunction()

# Runs vaelor-sim with the given arguments in <work> (stdout and stderr to
# <work>/stdout.txt and stderr.txt) and stops the check when it fails.
#   vk_run_sim(<work> <argument>...)
function(vk_run_sim work)
    execute_process(
        COMMAND ${SIM} ${ARGN}
        WORKING_DIRECTORY ${work}
        RESULT_VARIABLE status
        OUTPUT_FILE ${work}/stdout.txt
        ERROR_FILE ${work}/stderr.txt)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "vaelor-sim failed (${status}), see ${work}")
    endif()
endfunction()
