# The windows as a real window manager frames them: xfwm4 with its compositor off, in a D-Bus
# session of its own. Every window centred counting its frame, the tool windows' title bars
# without close, minimise or maximise button, the main window without caption or frame, close
# requests refused, the calculator minimised by "&Reduire" and restored by the window manager.
# The same windows on a bare Xvfb keep their places exactly, centred on their client size.
set(quorvel_wm_script "${CMAKE_CURRENT_LIST_DIR}/window_manager.py")
set(quorvel_wm_args --program "$<TARGET_FILE:quorvel>" --rates "${PROJECT_SOURCE_DIR}/data/Change.txt"
                    --out "${CMAKE_CURRENT_BINARY_DIR}/window_manager")
add_test(NAME wm.xfwm4
         COMMAND dbus-run-session -- /usr/bin/python3 "${quorvel_wm_script}" ${quorvel_wm_args}
                 --window-manager xfwm4)
add_test(NAME wm.no_window_manager
         COMMAND /usr/bin/python3 "${quorvel_wm_script}" ${quorvel_wm_args} --window-manager none)
set_tests_properties(wm.xfwm4 wm.no_window_manager PROPERTIES LABELS "system;wm" TIMEOUT 180)
