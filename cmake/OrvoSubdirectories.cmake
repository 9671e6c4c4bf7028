# orvo_add_existing_subdirectories(dir...): adds each folder that has a
# CMakeLists.txt, in the order given, so a part of the tree can land on its own.
function(orvo_add_existing_subdirectories)
    foreach(dir IN LISTS ARGN)
        if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
            add_subdirectory(${dir})
        endif()
    endforeach()
endfunction()
