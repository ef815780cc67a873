# CTest learns the checks of a program built on the runner from the program itself.
#
#   cli_parse_discover_checks(TARGET [TEST_PREFIX PREFIX] [LABELS LABEL...] [DISCOVERY_TIMEOUT SECONDS]
#                             [UNREGISTERED])
#
# After every build of TARGET its own listing (`--list`) names the checks, and each becomes one
# CTest test PREFIX + NAME that runs `TARGET --exact -- NAME` in a process of its own: `ctest -R`
# picks checks by name, `ctest -j` runs them in parallel, `ctest -L` picks them by label. An
# ignored check is listed too and shows as skipped. The tests are read from
# ${CMAKE_CURRENT_BINARY_DIR}/TARGET_checks_include.cmake; before the first build that file adds
# one placeholder test TARGET_NOT_BUILT, which fails, so a forgotten build is not a green run.
# UNREGISTERED writes that file without adding it to this directory's tests: for a program whose
# checks fail on purpose, which a CTest directory of its own can include.
# A cross-built program is listed and run through its CROSSCOMPILING_EMULATOR (by default
# CMAKE_CROSSCOMPILING_EMULATOR); without one its checks are not discovered.
# The installed package brings this function: find_package(cli_parse) makes it available, and
# the consumer's project calls enable_testing() so that its build folder's ctest sees the checks.

function(cli_parse_discover_checks target)
  set(emulator "")
  if(CMAKE_CROSSCOMPILING)
    get_target_property(emulator ${target} CROSSCOMPILING_EMULATOR)
    # Without an emulator a cross-built program cannot list its checks on the build machine.
    if(NOT emulator)
      return()
    endif()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 arg "UNREGISTERED" "TEST_PREFIX;DISCOVERY_TIMEOUT" "LABELS")
  if(NOT arg_DISCOVERY_TIMEOUT)
    set(arg_DISCOVERY_TIMEOUT 60)
  endif()
  # A list cannot cross the command line of a build step whole; the script splits it again.
  string(REPLACE ";" "," labels "${arg_LABELS}")
  # The emulator's own arguments may hold commas; a quoted semicolon reaches the script whole.
  string(REPLACE ";" "$<SEMICOLON>" emulator "${emulator}")
  set(tests_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_checks.cmake)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_checks_include.cmake)
  add_custom_command(
    TARGET ${target} POST_BUILD
    BYPRODUCTS ${tests_file}
    COMMAND ${CMAKE_COMMAND}
            -D PROGRAM=$<TARGET_FILE:${target}>
            -D EMULATOR=${emulator}
            -D TESTS_FILE=${tests_file}
            -D TEST_PREFIX=${arg_TEST_PREFIX}
            -D LABELS=${labels}
            -D TIMEOUT=${arg_DISCOVERY_TIMEOUT}
            -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/discover_checks.cmake
    COMMENT "Listing the checks of ${target} for CTest"
    VERBATIM)
  file(WRITE ${include_file}
       "if(EXISTS \"${tests_file}\")\n"
       "  include(\"${tests_file}\")\n"
       "else()\n"
       "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
       "endif()\n")
  if(NOT arg_UNREGISTERED)
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
  endif()
endfunction()
