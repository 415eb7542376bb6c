# The real program's clipboard read and owned from another X client (xclip): a copied amount, a
# paste of what xclip owns, a selected row in the primary selection, and pastes from owners that
# answer late, never, or disappear, while the window goes on with its keys. Skipped only where
# Xvfb or xclip is not installed.
add_test(NAME xvfb.clipboard
         COMMAND /usr/bin/python3 "${CMAKE_CURRENT_LIST_DIR}/clipboard.py"
                 --program "$<TARGET_FILE:quorvel>" --rates "${PROJECT_SOURCE_DIR}/data/Change.txt")
set_tests_properties(xvfb.clipboard PROPERTIES LABELS "system;xvfb" SKIP_RETURN_CODE 77 TIMEOUT 120)
