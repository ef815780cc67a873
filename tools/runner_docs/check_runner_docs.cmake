# Run as a test (cmake -DGENERATOR=... -DDOCUMENT=... -P check_runner_docs.cmake): fails when the
# checked-in docs/runner.md differs from what the generator writes from the runner's tables now.
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${GENERATOR} ${DOCUMENT} OUTPUT_VARIABLE generated ERROR_VARIABLE error
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "runner-docs failed (${status}): ${error}")
endif()
file(READ ${DOCUMENT} checked_in)
if(NOT generated STREQUAL checked_in)
  message(FATAL_ERROR "docs/runner.md differs from the runner's option and environment tables; from the "
                      "top of the tree, rewrite it with:\n  build/runner-docs docs/runner.md --output docs/runner.md\n")
endif()
