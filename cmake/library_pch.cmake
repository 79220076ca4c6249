# A precompiled prefix header for the libraries' sources in a build without unity batches:
# <QString> for the logic, <QWidget> for the windows. Most of a source's compile is parsing the
# Qt and standard headers behind those two, once per source.
#
# Such a build is also the one that proves every source includes what it uses, so the prefix
# may hide nothing: it is used only for a source whose own includes reach that header anyway
# (cmake/prefix_cover.py follows them), where it changes nothing the source sees once its
# includes are done. Every other source is compiled without it, and a header whose includes do
# not reach it is compiled alone (cmake/header_check.cmake). Decided at each configure: a fresh
# build always follows the files as they are.

find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(pch_rows "")
set(pch_targets "")
foreach(layer ${QUIB_LAYERS})
  list(APPEND pch_targets quib_${layer})
  set(pch_prefix_quib_${layer} QString)
  foreach(file ${QUIB_SOURCES_${layer}})
    string(APPEND pch_rows "QString\t${file}\n")
  endforeach()
  if(TARGET quib_${layer}_ui)
    list(APPEND pch_targets quib_${layer}_ui)
    set(pch_prefix_quib_${layer}_ui QWidget)
    foreach(file ${QUIB_SOURCES_${layer}_ui})
      string(APPEND pch_rows "QWidget\t${file}\n")
    endforeach()
  endif()
endforeach()
if(TARGET quib_app)
  list(APPEND pch_targets quib_app)
  set(pch_prefix_quib_app QWidget)
  foreach(file ${QUIB_APP_SOURCES})
    string(APPEND pch_rows "QWidget\t${file}\n")
  endforeach()
endif()
file(WRITE ${CMAKE_BINARY_DIR}/prefix-cover/files.txt "${pch_rows}")

# The compiler finds the system headers as the libraries do.
set(pch_dirs "")
foreach(module Platform Core Gui Widgets)
  get_target_property(dirs Qt6::${module} INTERFACE_INCLUDE_DIRECTORIES)
  if(dirs)
    list(APPEND pch_dirs ${dirs})
  endif()
endforeach()
list(REMOVE_DUPLICATES pch_dirs)
set(pch_flags -std=c++${CMAKE_CXX_STANDARD})
foreach(dir ${pch_dirs})
  list(APPEND pch_flags -isystem ${dir})
endforeach()
execute_process(
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/prefix_cover.py
          --input ${CMAKE_BINARY_DIR}/prefix-cover/files.txt
          --output ${CMAKE_BINARY_DIR}/prefix-cover/uncovered.cmake
          --cache ${CMAKE_BINARY_DIR}/prefix-cover/system-headers.json
          --root ${CMAKE_SOURCE_DIR}/src
          -- ${CMAKE_CXX_COMPILER} ${pch_flags}
  RESULT_VARIABLE pch_result)
if(NOT pch_result EQUAL 0)
  message(FATAL_ERROR "Could not tell which sources include their prefix header (cmake/prefix_cover.py)")
endif()
include(${CMAKE_BINARY_DIR}/prefix-cover/uncovered.cmake)

foreach(target ${pch_targets})
  target_precompile_headers(${target} PRIVATE <${pch_prefix_${target}}>)
endforeach()
foreach(file ${QUIB_PCH_UNCOVERED})
  if(file MATCHES "\\.cpp$")
    set_source_files_properties(${file} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
endforeach()
list(LENGTH QUIB_PCH_UNCOVERED pch_count)
message(STATUS "Prefix headers: ${pch_count} library files do not reach theirs")
