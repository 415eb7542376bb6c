# The code the program runs from its start to its main window shown, laid out together at the
# head of its text.
#
# The program's pages come from the page cache, and the kernel maps each page read with its
# neighbours, 64 KiB around it (fault-around): the few functions that build and show the main
# window, spread across every window's and helper's code, would bring in nearly all of it (208 KiB
# of 336). Compiled with a section per function (-ffunction-sections, the root CMakeLists.txt),
# the functions listed in cmake/start-up-functions.txt go into an output section of their own
# placed just before .text, beside the PLT the same start-up runs through, with the static
# initializers (.text.startup, where GCC puts main too) and the C runtime's own start (_start,
# frame_dummy), which would otherwise sit after the cold code at the head of .text. GNU ld's INSERT adds it to the linker's
# default script, as every GNU ld since 2.19 takes it (Debian 12's 2.40, Debian 13's 2.44); an
# input section goes to the first statement that matches it, so the listed functions leave .text.
# A function listed that the program no longer has matches nothing: the test
# checkers.start_up_order finds it.
#
#   quorvel_start_up_order(<target>)

function(quorvel_start_up_order target)
  set(list_file "${PROJECT_SOURCE_DIR}/cmake/start-up-functions.txt")
  set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                                                                 "${list_file}")
  file(STRINGS "${list_file}" lines)
  set(patterns "")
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
  set(script "${PROJECT_BINARY_DIR}/start-up-order.ld")
  file(CONFIGURE OUTPUT "${script}" CONTENT
       "SECTIONS\n{\n  .text.quorvel_start_up :\n  {\n    *crt1.o(.text)\n    *crtbegin*.o(.text)\n    *(.text.startup .text.startup.*)\n${patterns}  }\n}\nINSERT BEFORE .text;\n"
       @ONLY)
  target_link_options(${target} PRIVATE "LINKER:-T,${script}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${script}")
endfunction()
