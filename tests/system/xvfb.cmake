# The real program under a private X server (Xvfb): started in a folder with the default rates,
# its main window appears, alone, centred and of its size, and "Quitter" ends it. On the usual
# 1024 x 768 screen, and on a larger one of another shape, where only the real screen's size
# centres it.
foreach(screen IN ITEMS 1024x768 1600x1200)
  if(screen STREQUAL "1024x768")
    set(name xvfb.program_starts)
  else()
    set(name xvfb.program_starts_centred_on_${screen})
  endif()
  add_test(NAME ${name}
           COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/program_starts.sh" "$<TARGET_FILE:quorvel>"
                   "${PROJECT_SOURCE_DIR}/data/Change.txt" ${screen})
  # The code resident at start is bounded where the start-up list names this toolchain's functions.
  set_tests_properties(${name} PROPERTIES LABELS "system;xvfb" TIMEOUT 120 ENVIRONMENT
                       "QUORVEL_START_UP_LISTED=$<BOOL:${QUORVEL_START_UP_LISTED}>")
endforeach()

# The same with every speed-up turned off, the start-up's font thread among them.
add_test(NAME xvfb.program_starts_without_speedups
         COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/program_starts.sh" "$<TARGET_FILE:quorvel>"
                 "${PROJECT_SOURCE_DIR}/data/Change.txt")
set_tests_properties(xvfb.program_starts_without_speedups PROPERTIES
                     LABELS "system;xvfb" TIMEOUT 120
                     ENVIRONMENT "QUORVEL_WITHOUT=bevels,glyphs,flags,fontthread")
