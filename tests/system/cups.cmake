# The print sheet on a real print server: a private CUPS daemon confined to the build tree, a PDF
# queue as the default printer, one page that must show the sheet. Skipped when CUPS cannot start.
add_test(NAME cups.sheet_prints_one_page
         COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/cups_print_test.sh"
                 "$<TARGET_FILE:print_sheet_driver>" "${CMAKE_CURRENT_BINARY_DIR}/cups_print")
set_tests_properties(cups.sheet_prints_one_page PROPERTIES
                     LABELS "system;cups" SKIP_RETURN_CODE 77 RESOURCE_LOCK quorvel_cups
                     TIMEOUT 180)
