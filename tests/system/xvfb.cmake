# The real program under a private X server (Xvfb): started in a folder with the default rates,
# its main window appears, alone, centred and of its size, and "Quitter" ends it.
add_test(NAME xvfb.program_starts
         COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/program_starts.sh" "$<TARGET_FILE:quorvel>"
                 "${PROJECT_SOURCE_DIR}/data/Change.txt")
set_tests_properties(xvfb.program_starts PROPERTIES LABELS "system;xvfb" TIMEOUT 120)

# The same with every speed-up turned off, the start-up's font thread among them.
add_test(NAME xvfb.program_starts_without_speedups
         COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/program_starts.sh" "$<TARGET_FILE:quorvel>"
                 "${PROJECT_SOURCE_DIR}/data/Change.txt")
set_tests_properties(xvfb.program_starts_without_speedups PROPERTIES
                     LABELS "system;xvfb" TIMEOUT 120
                     ENVIRONMENT "QUORVEL_WITHOUT=bevels,glyphs,flags,fontthread")
