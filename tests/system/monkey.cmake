# The monkey test: random clicks and keys on the real program under Xvfb for about two minutes.
set(QUORVEL_MONKEY_SECONDS 120 CACHE STRING "How long the monkey test runs")
add_test(NAME system.monkey
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/monkey.py
                 --program $<TARGET_FILE:quorvel> --rates ${PROJECT_SOURCE_DIR}/data/Change.txt
                 --seconds ${QUORVEL_MONKEY_SECONDS})
set_tests_properties(system.monkey PROPERTIES LABELS "system;monkey" TIMEOUT 600 RUN_SERIAL TRUE)
