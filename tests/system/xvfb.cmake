# The real program under a private X server (Xvfb): started in a folder with the default rates,
# its main window appears, alone, centred and of its size, and "Quitter" ends it.
add_test(NAME xvfb.program_starts
         COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/program_starts.sh" "$<TARGET_FILE:quorvel>"
                 "${PROJECT_SOURCE_DIR}/data/Change.txt")
set_tests_properties(xvfb.program_starts PROPERTIES LABELS "system;xvfb" TIMEOUT 120)
