# Readable stack traces for the runner (CHECK_BACKTRACE): GCC ships libbacktrace, which reads the
# program's own debug information for function, file and line. It is linked statically, so the
# programs still need nothing at run time beyond the standard library. Without it (another
# compiler, say) a trace shows addresses.
set(cli_parse_libbacktrace "")
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libbacktrace.a
                  OUTPUT_VARIABLE cli_parse_libbacktrace OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(cli_parse_libbacktrace_dir "${cli_parse_libbacktrace}" DIRECTORY)
  if(NOT (IS_ABSOLUTE "${cli_parse_libbacktrace}" AND EXISTS "${cli_parse_libbacktrace}"
          AND EXISTS "${cli_parse_libbacktrace_dir}/include/backtrace.h"))
    set(cli_parse_libbacktrace "")
  endif()
endif()
if(cli_parse_libbacktrace)
  target_compile_definitions(platform PRIVATE CLI_PARSE_HAVE_LIBBACKTRACE)
  target_link_libraries(platform PRIVATE ${cli_parse_libbacktrace})
  # The library's listing of the loaded objects goes through platform/stack_trace_posix.cpp, so
  # that a trace of the program's frames reads the program's debug information alone.
  target_link_options(platform INTERFACE "LINKER:--wrap=dl_iterate_phdr")
  message(STATUS "Stack traces read debug information with ${cli_parse_libbacktrace}")
else()
  message(STATUS "Stack traces show addresses: this compiler ships no libbacktrace")
endif()
