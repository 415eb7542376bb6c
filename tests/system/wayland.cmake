# The program in a Wayland session under a real compositor (weston with XWayland, nested in a
# private Xvfb): the launcher's choice, X11 through XWayland, shows the main window centred; a
# forced QT_QPA_PLATFORM=wayland still shows the windows, takes the access keys and saves.
add_test(NAME wayland.session
         COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/wayland_check.sh"
                 "${PROJECT_SOURCE_DIR}/packaging/quorvel-launcher" "$<TARGET_FILE:quorvel>"
                 "${PROJECT_SOURCE_DIR}/data/Change.txt")
set_tests_properties(wayland.session PROPERTIES LABELS "system;wayland" TIMEOUT 180
                     SKIP_RETURN_CODE 77)
