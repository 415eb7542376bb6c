# The code the program runs from its start to its main window shown, laid out together at the
# head of its text.
#
# The program's pages come from the page cache, and the kernel maps each page read with its
# neighbours, 64 KiB around it (fault-around): the few functions that build and show the main
# window, spread across every window's and helper's code, would bring in nearly all of it (208 KiB
# of 336). Compiled with a section per function (-ffunction-sections, the root CMakeLists.txt),
# the functions listed in cmake/start-up-functions.txt are placed first in .text, right after the
# PLT the same start-up runs through, with the C runtime's start (_start, frame_dummy) and the
# static initializers (.text.startup, where GCC puts main too).
#
# GNU ld (Debian 12's 2.40, Debian 13's 2.44) takes no ordering of functions that both releases
# know (--section-ordering-file came with 2.43), so the program is linked with the linker's own
# default script, as `ld --verbose` prints it for the same flags, with those sections named first
# in its .text statement: an input section goes to the first statement that matches it. They stay
# in .text, where debuggers and profilers (callgrind among them) find their names.
# A function listed that the program no longer has matches nothing: checkers.start_up_order
# finds it.
#
# The names of templates and of the compiler's clones differ between GCC 12 with Qt 6.4 and GCC 14
# with Qt 6.8: the list names the toolchain it was made from ("# Listed from: GCC 12, Qt 6.4"), and
# on another one the names it shares are laid out all the same.
#
#   quorvel_start_up_order(<target> [LINK_FLAGS <flag>...])
#                                             links <target> in that order; the flags are those of
#                                             its link that change the linker's default script;
#                                             sets QUORVEL_START_UP_LISTED when the list was made
#                                             from this compiler and Qt

function(quorvel_start_up_order target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINK_FLAGS")
  set(list_file "${PROJECT_SOURCE_DIR}/cmake/start-up-functions.txt")
  set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                                                                 "${list_file}")
  file(STRINGS "${list_file}" lines)
  set(listed FALSE)
  string(REGEX MATCH "^([0-9]+)" gcc "${CMAKE_CXX_COMPILER_VERSION}")
  string(REGEX MATCH "^([0-9]+\\.[0-9]+)" qt "${Qt6_VERSION}")
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND "# Listed from: GCC ${gcc}, Qt ${qt}" IN_LIST lines)
    set(listed TRUE)
  endif()
  set(QUORVEL_START_UP_LISTED ${listed} PARENT_SCOPE)
  set(patterns "    *crt1.o(.text)\n    *crtbegin*.o(.text)\n    *(.text.startup .text.startup.*)\n")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" name)
    if(name STREQUAL "" OR name MATCHES "^#")
      continue()
    endif()
    # A constructor's or destructor's complete-object symbol (C1, D1) is an alias of its
    # base-object one (C2, D2), whose section holds both.
    string(REGEX REPLACE "([CD])1([EIB])" "\\12\\2" base "${name}")
    string(APPEND patterns "    *(.text.${base})\n")
  endforeach()

  # The linker's default script for this link.
  set(probe "${PROJECT_BINARY_DIR}/start-up-probe.cpp")
  file(CONFIGURE OUTPUT "${probe}" CONTENT "int main() { return 0; }\n")
  string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
  separate_arguments(flags UNIX_COMMAND
                     "${CMAKE_EXE_LINKER_FLAGS} ${CMAKE_EXE_LINKER_FLAGS_${config}}")
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${flags} ${arg_LINK_FLAGS} -Wl,--verbose
                          "${probe}" -o "${PROJECT_BINARY_DIR}/start-up-probe"
                  OUTPUT_VARIABLE verbose ERROR_VARIABLE errors RESULT_VARIABLE status)
  set(anchor "    *(.text.unlikely .text.*_unlikely .text.unlikely.*)\n")
  string(FIND "${verbose}" "${anchor}" at)
  if(NOT status EQUAL 0 OR NOT verbose MATCHES "\n=+\n(.*)\n=+\n" OR at EQUAL -1)
    message(FATAL_ERROR "The linker printed no default script with a .text statement of GNU ld's "
                        "form (${CMAKE_CXX_COMPILER} -Wl,--verbose): ${errors}")
  endif()
  set(default "${CMAKE_MATCH_1}")
  string(REPLACE "${anchor}" "${patterns}${anchor}" script "${default}")
  set(script_file "${PROJECT_BINARY_DIR}/start-up-order.ld")
  file(CONFIGURE OUTPUT "${script_file}" CONTENT "${script}\n" @ONLY)
  target_link_options(${target} PRIVATE ${arg_LINK_FLAGS} "LINKER:-T,${script_file}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${script_file}")
endfunction()
