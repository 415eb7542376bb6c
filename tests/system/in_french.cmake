# The real program under a French locale (fr_FR.UTF-8, generated into a private folder), read
# through its accessibility interface: the euro panel's readout and rows with a comma; and, from a
# copy of the program without its print module, the print reported with 482 and the program
# going on. Skipped only where a tool of the test is not installed.
foreach(scenario IN ITEMS locale no-print-module)
  string(REPLACE "-" "_" name "${scenario}")
  add_test(NAME xvfb.french_${name}
           COMMAND /usr/bin/python3 "${CMAKE_CURRENT_LIST_DIR}/in_french.py"
                   --program "$<TARGET_FILE:quorvel>" --rates "${PROJECT_SOURCE_DIR}/data/Change.txt"
                   --case ${scenario})
  set_tests_properties(xvfb.french_${name} PROPERTIES
                       LABELS "system;xvfb" SKIP_RETURN_CODE 77 TIMEOUT 120)
endforeach()
