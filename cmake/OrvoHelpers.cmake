# orvo_include_root(target folder): the target's public include root holds
# only a link to src/<folder>, so "<folder>/X.h" resolves for the target and
# for whatever links it, and for nothing else.
function(orvo_include_root target folder)
    set(root "${CMAKE_BINARY_DIR}/include/${folder}")
    if(NOT EXISTS "${root}/${folder}")
        file(MAKE_DIRECTORY "${root}")
        file(CREATE_LINK "${PROJECT_SOURCE_DIR}/src/${folder}" "${root}/${folder}" SYMBOLIC)
    endif()
    target_include_directories(${target} PUBLIC "${root}")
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
