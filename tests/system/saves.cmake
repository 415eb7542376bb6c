# The real program's save seen from outside: a library preloaded into it logs its fsync and rename
# calls, so the test sees the new file synced before it takes the name and the folder after, and
# reads the bytes the save left. Skipped only where Xvfb is not installed.
add_library(sync_watch SHARED "${CMAKE_CURRENT_LIST_DIR}/SyncWatch.cpp")
target_link_libraries(sync_watch PRIVATE ${CMAKE_DL_LIBS})
add_test(NAME xvfb.save_synced_and_whole
         COMMAND /usr/bin/python3 "${CMAKE_CURRENT_LIST_DIR}/real_save.py"
                 --program "$<TARGET_FILE:quorvel>" --watch "$<TARGET_FILE:sync_watch>"
                 --rates "${PROJECT_SOURCE_DIR}/data/Change.txt")
set_tests_properties(xvfb.save_synced_and_whole PROPERTIES
                     LABELS "system;xvfb" SKIP_RETURN_CODE 77 TIMEOUT 120)
