# The floors of src/ as libraries. Each floor is a static library that links the floors it stands
# on and nothing else, and sees only their headers and its own: a floor's headers are exposed in a
# folder of the build tree of their own (links to the files of src/, under their folder names), so
# `#include "printing/PrintSheet.h"` is found by the print sheet's floor and those above it, and by
# no other. src/ itself is on no floor's include path.
#
#   quorvel_layer(<target> [IN <folder>...] [ON <floor>...])
#                                             makes the library of the files of those folders of
#                                             src/ (any folder when none is named), linked to the
#                                             floors it stands on
#   quorvel_layer_headers(<target> <var>)      the header folders of a floor and those below it
#   quorvel_module_floor(<target> IN <folder> ON <floor>)
#                                             gives a module the program loads at run time
#                                             (a MODULE library made beforehand) its own headers'
#                                             folder on top of <floor>, whose headers it sees; a
#                                             header it lists that <floor> or one below it holds
#                                             already is found there
#   quorvel_expose_layers()                   once every list of src/ is read: exposes each floor's
#                                             headers and fails on what breaks the floors

set_property(GLOBAL PROPERTY QUORVEL_LAYERS "")

function(quorvel_layer target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "IN;ON")
  add_library(${target} STATIC)
  target_include_directories(${target} PUBLIC "${PROJECT_BINARY_DIR}/layers/${target}")
  if(arg_ON)
    target_link_libraries(${target} PUBLIC ${arg_ON})
  endif()
  # What the floor may stand on: the floors named and everything they stand on.
  set(below ${arg_ON})
  foreach(floor IN LISTS arg_ON)
    get_property(under GLOBAL PROPERTY QUORVEL_BELOW_${floor})
    list(APPEND below ${under})
  endforeach()
  list(REMOVE_DUPLICATES below)
  set_property(GLOBAL PROPERTY QUORVEL_BELOW_${target} "${below}")
  set_property(GLOBAL PROPERTY QUORVEL_FOLDERS_${target} "${arg_IN}")
  set_property(GLOBAL APPEND PROPERTY QUORVEL_LAYERS ${target})
endfunction()

# The folders of a floor's headers and of the floors below it, for a tool that includes them
# without linking the floor (the flag renderer, the print module).
function(quorvel_layer_headers target out)
  get_property(below GLOBAL PROPERTY QUORVEL_BELOW_${target})
  set(dirs "")
  foreach(floor IN ITEMS ${target} ${below})
    list(APPEND dirs "${PROJECT_BINARY_DIR}/layers/${floor}")
  endforeach()
  set(${out} "${dirs}" PARENT_SCOPE)
endfunction()

function(quorvel_module_floor target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "IN;ON")
  get_property(under GLOBAL PROPERTY QUORVEL_BELOW_${arg_ON})
  set(below ${arg_ON} ${under})
  set_property(GLOBAL PROPERTY QUORVEL_BELOW_${target} "${below}")
  set_property(GLOBAL PROPERTY QUORVEL_FOLDERS_${target} "${arg_IN}")
  set_property(GLOBAL PROPERTY QUORVEL_MODULE_${target} TRUE)
  set_property(GLOBAL APPEND PROPERTY QUORVEL_LAYERS ${target})
  quorvel_layer_headers(${target} dirs)
  target_include_directories(${target} PRIVATE ${dirs})
endfunction()

function(quorvel_expose_layers)
  set(src "${PROJECT_SOURCE_DIR}/src")
  get_property(layers GLOBAL PROPERTY QUORVEL_LAYERS)
  foreach(target IN LISTS layers)
    set(dir "${PROJECT_BINARY_DIR}/layers/${target}")
    # Made anew at each configure, so a header taken off a list is no longer found. The units
    # that compile a header alone are only rewritten when they change, so they are not rebuilt.
    file(REMOVE_RECURSE "${dir}")
    file(MAKE_DIRECTORY "${dir}")
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(headers "")
    set(with_source "")
    foreach(file IN LISTS sources)
      if(file MATCHES "\\$<")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY "${source_dir}" NORMALIZE)
      cmake_path(IS_PREFIX src "${file}" NORMALIZE in_src)
      if(NOT in_src)
        continue()
      endif()
      # A header goes with its .cpp.
      if(file MATCHES "\\.cpp$")
        string(REGEX REPLACE "\\.cpp$" ".h" header "${file}")
        if(EXISTS "${header}")
          list(APPEND headers "${header}")
          list(APPEND with_source "${header}")
        endif()
      elseif(file MATCHES "\\.h$")
        list(APPEND headers "${file}")
      endif()
    endforeach()
    list(REMOVE_DUPLICATES headers)
    get_property(folders GLOBAL PROPERTY QUORVEL_FOLDERS_${target})
    get_property(module GLOBAL PROPERTY QUORVEL_MODULE_${target})
    get_property(below GLOBAL PROPERTY QUORVEL_BELOW_${target})
    foreach(header IN LISTS headers)
      cmake_path(RELATIVE_PATH header BASE_DIRECTORY "${src}" OUTPUT_VARIABLE name)
      # One floor per header: a header on two floors would let the lower one reach the upper.
      string(MAKE_C_IDENTIFIER "${name}" key)
      get_property(owner GLOBAL PROPERTY QUORVEL_OWNER_${key})
      if(module AND owner IN_LIST below)
        # Listed for the module too, held by the floor it stands on: found in that floor's folder.
        continue()
      elseif(owner AND NOT owner STREQUAL target)
        message(FATAL_ERROR "src/${name} is listed for ${owner} and for ${target}: a file of src/ "
                            "sits on one floor")
      endif()
      set_property(GLOBAL PROPERTY QUORVEL_OWNER_${key} ${target})
      cmake_path(GET name PARENT_PATH folder)
      # A window's floor holds its own folder's windows only: listed for another window's
      # library, a window would be that window's to include.
      if(folders AND NOT folder IN_LIST folders)
        message(FATAL_ERROR "src/${name} is listed for ${target}, whose files are those of "
                            "src/${folders}")
      endif()
      file(MAKE_DIRECTORY "${dir}/${folder}")
      file(CREATE_LINK "${header}" "${dir}/${name}" SYMBOLIC)
      # A header with no .cpp of the floor beside it is compiled alone, with what the floor sees,
      # so that it too is held to the floor's include path.
      if(NOT header IN_LIST with_source)
        set(alone "${PROJECT_BINARY_DIR}/layers/${target}-alone/${name}.cpp")
        file(CONFIGURE OUTPUT "${alone}" CONTENT "#include \"${name}\"\n")
        target_sources(${target} PRIVATE "${alone}")
      endif()
    endforeach()
    # A floor links only the floors below it (and libraries from outside the tree).
    get_target_property(links ${target} LINK_LIBRARIES)
    foreach(link IN LISTS links)
      if(link IN_LIST layers AND NOT link IN_LIST below)
        message(FATAL_ERROR "${target} links ${link}, which is not below it: a floor links only "
                            "the floors it stands on")
      endif()
    endforeach()
  endforeach()
endfunction()
