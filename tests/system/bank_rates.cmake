# The real program downloading the central bank's rates from a server the test runs on 127.0.0.1
# (QUORVEL_ECB_URL), driven by its keys, and Change.txt read back after the save. Skipped only
# where Xvfb is not installed.
add_test(NAME xvfb.bank_rates
         COMMAND /usr/bin/python3 "${CMAKE_CURRENT_LIST_DIR}/bank_rates.py"
                 --program "$<TARGET_FILE:quorvel>" --rates "${PROJECT_SOURCE_DIR}/data/Change.txt")
set_tests_properties(xvfb.bank_rates PROPERTIES LABELS "system;xvfb" SKIP_RETURN_CODE 77 TIMEOUT 120)
