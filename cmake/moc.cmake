# moc for the libraries: every header of a library is run through moc on its own, without
# include paths, and one source per library includes what moc wrote.
#
# moc reads a class's signals, slots and properties as text: the include paths CMake's automatic
# moc step hands it only made it read the Qt headers behind every header, about a quarter of a
# second each, twice per build, for the same output. A header without a Qt object gives an
# empty file, so a header that gains Q_OBJECT needs no new configure.

# quib_moc(<target> <headers>)
function(quib_moc target)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_moc)
  set(outputs "")
  set(text "// Written by CMake (cmake/moc.cmake): what moc made of ${target}'s headers.\n")
  foreach(header ${ARGN})
    get_filename_component(stem ${header} NAME_WE)
    set(output ${dir}/moc_${stem}.cpp)
    add_custom_command(OUTPUT ${output}
      COMMAND Qt6::moc --no-notes ${header} -o ${output}
      DEPENDS ${header} Qt6::moc VERBATIM)
    list(APPEND outputs ${output})
    string(APPEND text "#include \"moc_${stem}.cpp\"\n")
  endforeach()
  if(NOT outputs)
    return()
  endif()
  set(source ${dir}/${target}_mocs.cpp)
  # Written only when it changes, so a new configure does not recompile it.
  set(old "")
  if(EXISTS ${source})
    file(READ ${source} old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE ${source} "${text}")
  endif()
  set_source_files_properties(${source} PROPERTIES OBJECT_DEPENDS "${outputs}"
                              SKIP_UNITY_BUILD_INCLUSION ON)
  target_sources(${target} PRIVATE ${source} ${outputs})
  set_source_files_properties(${outputs} PROPERTIES HEADER_FILE_ONLY ON)
endfunction()
