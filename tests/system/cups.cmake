# The print sheet on a real print server: a private CUPS daemon confined to the build tree, a PDF
# queue as the default printer. One page that must show the sheet; a stopped queue and one that
# refuses jobs, each reported once with 482 and leaving no job behind. Skipped only where a tool
# of the test is not installed; a daemon that does not start fails.
foreach(scenario IN ITEMS prints disabled rejecting)
  if(scenario STREQUAL "prints")
    set(name cups.sheet_prints_one_page)
  else()
    set(name cups.${scenario}_queue_reports_482)
  endif()
  add_test(NAME ${name}
           COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/cups_print_test.sh"
                   "$<TARGET_FILE:print_sheet_driver>" "${CMAKE_CURRENT_BINARY_DIR}/cups_${scenario}"
                   ${scenario})
  set_tests_properties(${name} PROPERTIES
                       LABELS "system;cups" SKIP_RETURN_CODE 77 RESOURCE_LOCK quorvel_cups
                       TIMEOUT 180)
endforeach()

# With no print server to reach there is no default printer: the real printer seam reports 484.
add_test(NAME cups.no_default_printer_reports_484
         COMMAND "$<TARGET_FILE:print_sheet_driver>" print
                 "${CMAKE_CURRENT_BINARY_DIR}/no_printer_sheet.png")
set_tests_properties(cups.no_default_printer_reports_484 PROPERTIES
                     LABELS "system;cups" TIMEOUT 60
                     ENVIRONMENT "QT_QPA_PLATFORM=offscreen;CUPS_SERVER=${CMAKE_CURRENT_BINARY_DIR}/no-cups-here.sock;LPDEST=;PRINTER="
                     PASS_REGULAR_EXPRESSION "report \"Erreur numéro 484 \\.\"")

# The real program prints the rate editor's sheet on the private daemon: its own printer, the one
# main makes, reaches the print module and the server.
add_test(NAME cups.program_prints_one_page
         COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/cups_print_test.sh" "$<TARGET_FILE:quorvel>"
                 "${CMAKE_CURRENT_BINARY_DIR}/cups_program" program
                 "${PROJECT_SOURCE_DIR}/data/Change.txt")
set_tests_properties(cups.program_prints_one_page PROPERTIES
                     LABELS "system;cups" SKIP_RETURN_CODE 77 RESOURCE_LOCK quorvel_cups
                     TIMEOUT 180)
