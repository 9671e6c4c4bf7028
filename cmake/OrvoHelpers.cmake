# orvo_add_existing_subdirectories(dir...): adds each folder that has a
# CMakeLists.txt, in the order given, so a part of the tree can land on its own.
function(orvo_add_existing_subdirectories)
    foreach(dir IN LISTS ARGN)
        if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
            add_subdirectory(${dir})
        endif()
    endforeach()
endfunction()

# orvo_copy_beside_programs(TARGET base_dir file...): a target that copies the
# files, at their paths below base_dir, next to the built programs.
function(orvo_copy_beside_programs target base_dir)
    set(outputs)
    foreach(file IN LISTS ARGN)
        file(RELATIVE_PATH rel "${base_dir}" "${file}")
        set(out "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${rel}")
        add_custom_command(OUTPUT "${out}" COMMAND ${CMAKE_COMMAND} -E copy "${file}" "${out}"
                           DEPENDS "${file}" VERBATIM)
        list(APPEND outputs "${out}")
    endforeach()
    add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()
