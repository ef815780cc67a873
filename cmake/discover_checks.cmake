cmake_minimum_required(VERSION 3.25)

# Run after a check program is built (see CheckDiscovery.cmake): lists its checks with the program
# itself and writes one CTest test per check into TESTS_FILE.
# Inputs: PROGRAM, EMULATOR (a list, empty for a native program), TESTS_FILE, TEST_PREFIX, LABELS
# (comma-separated), TIMEOUT (seconds).

# A farm's variables would shard or filter the listing; discovery wants every check.
foreach(variable TEST_TOTAL_SHARDS TEST_SHARD_INDEX TEST_SHARD_STATUS_FILE TESTBRIDGE_TEST_ONLY
                 XML_OUTPUT_FILE TEST_PREMATURE_EXIT_FILE)
  unset(ENV{${variable}})
endforeach()

# The names of the checks that the program lists with the extra options ARGN, in listing order.
function(listed_checks out)
  execute_process(
    COMMAND ${EMULATOR} ${PROGRAM} --list --format terse ${ARGN}
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE status
    TIMEOUT ${TIMEOUT})
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "Listing the checks of ${PROGRAM} failed (${status}):\n${errors}")
  endif()
  # One "NAME: test" or "NAME: benchmark" line per check.
  string(REGEX MATCHALL "[^\n]+" lines "${listing}")
  set(names "")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^(.+): (test|benchmark)$")
      message(FATAL_ERROR "Unexpected line in the listing of ${PROGRAM}: ${line}")
    endif()
    list(APPEND names "${CMAKE_MATCH_1}")
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# A name written as a bracket argument, so quotes, spaces and $ stay as they are.
function(bracketed text out)
  set(equals "=")
  while(text MATCHES "]${equals}]")
    string(APPEND equals "=")
  endwhile()
  set(${out} "[${equals}[${text}]${equals}]" PARENT_SCOPE)
endfunction()

listed_checks(all_checks)
listed_checks(ignored_checks --ignored)
string(REPLACE "," ";" labels "${LABELS}")
# The command that starts the program, each word quoted: the emulator's first, if any.
set(command "")
foreach(word IN LISTS EMULATOR ITEMS "${PROGRAM}")
  string(APPEND command " \"${word}\"")
endforeach()

set(content "# Written by discover_checks.cmake from the listing of ${PROGRAM}.\n")
foreach(name IN LISTS all_checks)
  bracketed("${TEST_PREFIX}${name}" test_name)
  bracketed("${name}" check_name)
  string(APPEND content "add_test(${test_name}${command} --exact -- ${check_name})\n")
  set(properties "")
  if(labels)
    string(APPEND properties " LABELS \"${labels}\"")
  endif()
  # An ignored check is reported, not run: the one-check summary then says so.
  if(name IN_LIST ignored_checks)
    string(APPEND properties
           " SKIP_REGULAR_EXPRESSION \"test result: ok\\\\. 0 passed; 0 failed; 1 ignored;\"")
  endif()
  if(properties)
    string(APPEND content "set_tests_properties(${test_name} PROPERTIES${properties})\n")
  endif()
endforeach()
file(WRITE "${TESTS_FILE}" "${content}")
