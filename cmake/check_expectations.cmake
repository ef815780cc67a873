# What the tests expect of the check program's checks: tests/expected_checks.txt, the program's
# terse listing (one "NAME: test" line per check, in registry order), from which the end-to-end
# tests take the checks' names and counts.
#   cmake -DPROGRAM=build/cli_parse -DEXPECTED=tests/expected_checks.txt -DMODE=update -P ...
#     rewrites the file (the update-check-expectations target);
#   MODE=check fails when the file differs from what the program lists now (a test).
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${PROGRAM} --list --format terse OUTPUT_VARIABLE listed ERROR_VARIABLE error
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --list failed (${status}): ${error}")
endif()
if(MODE STREQUAL "update")
  file(WRITE ${EXPECTED} "${listed}")
  return()
endif()
file(READ ${EXPECTED} checked_in)
if(NOT listed STREQUAL checked_in)
  message(FATAL_ERROR "tests/expected_checks.txt differs from the checks build/cli_parse lists; after "
                      "adding, renaming or removing a check, rewrite it with:\n"
                      "  cmake --build build --target update-check-expectations\n")
endif()
