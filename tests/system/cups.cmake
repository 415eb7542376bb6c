# The print sheet on a real print server: a private CUPS daemon confined to the build tree, a PDF
# queue as the default printer, one page that must show the sheet. Skipped when CUPS cannot start.
add_test(NAME cups.sheet_prints_one_page
         COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/cups_print_test.sh"
                 "$<TARGET_FILE:print_sheet_driver>" "${CMAKE_CURRENT_BINARY_DIR}/cups_print")
set_tests_properties(cups.sheet_prints_one_page PROPERTIES
                     LABELS "system;cups" SKIP_RETURN_CODE 77 RESOURCE_LOCK quorvel_cups
                     TIMEOUT 180)

# With no print server to reach there is no default printer: the real printer seam reports 484.
add_test(NAME cups.no_default_printer_reports_484
         COMMAND "$<TARGET_FILE:print_sheet_driver>" print
                 "${CMAKE_CURRENT_BINARY_DIR}/no_printer_sheet.png")
set_tests_properties(cups.no_default_printer_reports_484 PROPERTIES
                     LABELS "system;cups" TIMEOUT 60
                     ENVIRONMENT "QT_QPA_PLATFORM=offscreen;CUPS_SERVER=${CMAKE_CURRENT_BINARY_DIR}/no-cups-here.sock;LPDEST=;PRINTER="
                     PASS_REGULAR_EXPRESSION "report \"Erreur numéro 484 \\.\"")
