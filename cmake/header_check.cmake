# Every header compiles on its own: one small source per header that includes it alone, with
# the include roots and libraries of the library it belongs to. A header that leans on what
# its includer happened to include before it fails here, whatever unity batch or order the
# real build puts it in. Object libraries that nothing links; built with the other targets.

# quib_header_check(<name> <headers> <folder the include names start from> <include root>
#                   [INCLUDES <dirs>] [LIBS <libraries>])
function(quib_header_check name headers base include_root)
  cmake_parse_arguments(PARSE_ARGV 4 arg "" "" "INCLUDES;LIBS")
  set(sources "")
  foreach(header ${headers})
    file(RELATIVE_PATH rel ${base} ${header})
    # A header whose own source includes it first is already compiled alone by that source
    # when the build has no unity batches: no check of its own. Only in src/: the tests'
    # precompiled header would hide what a header leaves out. So would a library's prefix
    # header (cmake/library_pch.cmake) where the header's includes do not reach it and its
    # source's do: such a header is checked alone.
    if(NOT CMAKE_UNITY_BUILD AND header MATCHES "^${CMAKE_SOURCE_DIR}/src/")
      string(REGEX REPLACE "\\.h$" ".cpp" own_source ${header})
      if(EXISTS ${own_source})
        file(STRINGS ${own_source} first_include REGEX "^#include " LIMIT_COUNT 1)
        if(first_include STREQUAL "#include \"${rel}\"")
          if(NOT header IN_LIST QUIB_PCH_UNCOVERED OR own_source IN_LIST QUIB_PCH_UNCOVERED)
            continue()
          endif()
        endif()
      endif()
    endif()
    string(MAKE_C_IDENTIFIER "${rel}" stem)
    set(source ${CMAKE_BINARY_DIR}/header-check/${name}/${stem}.cpp)
    set(text "#include \"${rel}\"\n")
    # Written only when it changes, so a new configure does not rebuild every check.
    if(EXISTS ${source})
      file(READ ${source} old)
    else()
      set(old "")
    endif()
    if(NOT old STREQUAL text)
      file(WRITE ${source} "${text}")
    endif()
    list(APPEND sources ${source})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_library(${name} OBJECT EXCLUDE_FROM_ALL ${sources})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF UNITY_BUILD OFF)
  # Only whether it compiles counts: no debug information, no sanitizer instrumentation.
  target_compile_options(${name} PRIVATE -g0 -fno-sanitize=all)
  target_include_directories(${name} PRIVATE ${include_root} ${arg_INCLUDES})
  target_link_libraries(${name} PRIVATE ${arg_LIBS})
  target_compile_definitions(${name} PRIVATE QUIB_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
                             QUIB_SHIPPED_DATA="${CMAKE_SOURCE_DIR}/data")
  add_dependencies(quib_header_check ${name})
endfunction()

add_custom_target(quib_header_check ALL)

# The headers of each library, with the include root that library is compiled with.
foreach(layer ${QUIB_LAYERS})
  set(headers ${QUIB_SOURCES_${layer}})
  list(FILTER headers INCLUDE REGEX "\\.h$")
  quib_header_check(quib_header_check_${layer} "${headers}" ${CMAKE_SOURCE_DIR}/src ${QUIB_INCLUDE_${layer}}
                    LIBS Qt6::Core Qt6::Gui)
  set(headers ${QUIB_SOURCES_${layer}_ui})
  list(FILTER headers INCLUDE REGEX "\\.h$")
  if(headers)
    quib_header_check(quib_header_check_${layer}_ui "${headers}" ${CMAKE_SOURCE_DIR}/src ${QUIB_INCLUDE_${layer}}
                      LIBS Qt6::Widgets Qt6::PrintSupport Qt6::Charts)
  endif()
endforeach()
set(headers ${QUIB_APP_SOURCES})
list(FILTER headers INCLUDE REGEX "\\.h$")
quib_header_check(quib_header_check_app "${headers}" ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/src
                  LIBS Qt6::Widgets Qt6::PrintSupport Qt6::Charts)
if(QUIB_TESTS)
  file(GLOB_RECURSE test_headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*.h)
  quib_header_check(quib_header_check_tests "${test_headers}" ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/tests
                    INCLUDES ${CMAKE_SOURCE_DIR}/src
                    LIBS Qt6::Widgets Qt6::PrintSupport Qt6::Charts Qt6::Test)
endif()
if(QUIB_BENCH)
  file(GLOB bench_headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.h)
  quib_header_check(quib_header_check_bench "${bench_headers}" ${CMAKE_SOURCE_DIR}/bench ${CMAKE_SOURCE_DIR}/bench
                    INCLUDES ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests
                    LIBS Qt6::Widgets Qt6::Test benchmark::benchmark)
endif()
