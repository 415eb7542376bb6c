# The real program under a dark desktop theme (Qt's GTK platform theme in GNOME's dark style):
# every caption and value label readable, every window, popup and message box drawn as without a
# theme. Skipped where Qt's GTK platform theme is not installed.
add_test(NAME xvfb.dark_desktop_theme
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/desktop_theme.py
                 --program $<TARGET_FILE:quorvel> --rates ${PROJECT_SOURCE_DIR}/data/Change.txt
                 --keep ${CMAKE_CURRENT_BINARY_DIR}/desktop_theme)
set_tests_properties(xvfb.dark_desktop_theme PROPERTIES
                     LABELS "system;xvfb" SKIP_RETURN_CODE 77 TIMEOUT 300)
