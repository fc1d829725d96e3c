set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)

add_compile_options(-Wall -Wextra -Wpedantic -Wconversion -Werror)

# aaa_sources(<variable> <folder>...): every source file below the folders.
function(aaa_sources variable)
  list(TRANSFORM ARGN APPEND /*.cpp)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${ARGN})
  set(${variable} ${found} PARENT_SCOPE)
endfunction()

# aaa_add_library(<name> HEADERS <include root> SOURCES <folder>...)
function(aaa_add_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" HEADERS SOURCES)
  aaa_sources(sources ${arg_SOURCES})
  add_library(${name} SHARED ${sources})
  add_library(Aaa::${name} ALIAS ${name})
  set_target_properties(${name} PROPERTIES
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}
    INSTALL_RPATH $ORIGIN
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_compile_features(${name} PUBLIC cxx_std_20)
  target_include_directories(${name} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/${arg_HEADERS}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  # Calls within a library are direct, and those into another skip the linkage table.
  target_compile_options(${name} PRIVATE -fno-semantic-interposition -fno-plt)
  target_link_options(${name} PRIVATE LINKER:-Bsymbolic-functions)
  # GCC otherwise runs out of its allowance in the files that expand the tables, and then calls even
  # the smallest functions out of line.
  target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:--param=inline-unit-growth=150>)
  # Type objects live until the process ends, so their code must stay after a dlclose.
  target_link_options(${name} PRIVATE LINKER:-z,nodelete)
endfunction()
