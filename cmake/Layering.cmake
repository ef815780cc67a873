# Run as a test (cmake -DSOURCE_DIR=... -P Layering.cmake): fails when a folder includes a folder
# it must not depend on. The link of each folder's tests catches calls across a back-edge; this
# catches what a header alone would carry.
#   text <- arg_parser <- command_line: text includes nothing of ours, the engine never the
#   grammar, and none of them the runner or the system layer.
#   platform (the system layer) uses text alone.
#   Inside runner/: platform <- core <- options, execution, console, reports <- the wiring;
#   terminfo/ is pure and includes nothing of ours; console/ may use it. Only options/ reads the
#   environment: execution/ and console/ never include the lookup.
cmake_minimum_required(VERSION 3.25)

# Each layer: the folder it covers, then (comma-separated) the include prefixes it may use. A prefix is matched
# against the first path components of an include of ours ("runner/core/check.hpp").
set(layers
    "text|text"
    "arg_parser|arg_parser,text"
    "command_line|command_line,arg_parser,text"
    "platform|platform,text"
    "runner/terminfo|runner/terminfo"
    "runner/core|runner/core,platform,text"
    "runner/options|runner/options,runner/core,platform,text"
    "runner/execution|runner/execution,runner/core,platform,text"
    "runner/console|runner/console,runner/core,runner/terminfo,platform,text"
    "runner/reports|runner/reports,runner/core,platform,text"
    "tools/runner_docs|runner/options")
# Headers that a layer may reach by its prefixes but must still not include: execution/ and
# console/ are handed the environment's values by options/, and never read it themselves.
set(forbidden_runner/execution runner/core/environment_lookup.hpp platform/environment.hpp)
set(forbidden_runner/console runner/core/environment_lookup.hpp platform/environment.hpp)

# The project's folders that sources include by path; other includes are the system's.
set(project_folders text arg_parser command_line platform runner tools bench tests examples)

set(violations "")
foreach(layer IN LISTS layers)
  string(REGEX REPLACE "[|,]" ";" layer "${layer}")
  list(GET layer 0 folder)
  list(SUBLIST layer 1 -1 allowed)
  file(GLOB files ${SOURCE_DIR}/${folder}/*.hpp ${SOURCE_DIR}/${folder}/*.cpp)
  if(NOT files)
    message(FATAL_ERROR "no sources in ${folder}: the layering table is out of date")
  endif()
  foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]+[\"<][^\">]*/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[^\"<]*[\"<]([^\">]*)[\">].*$" "\\1" target "${line}")
      string(REGEX MATCH "^[^/]+" target_folder "${target}")
      if(NOT target_folder IN_LIST project_folders)
        continue()
      endif()
      set(permitted FALSE)
      foreach(prefix IN LISTS allowed)
        if(target MATCHES "^${prefix}/")
          set(permitted TRUE)
        endif()
      endforeach()
      if(target IN_LIST forbidden_${folder})
        set(permitted FALSE)
      endif()
      if(NOT permitted)
        file(RELATIVE_PATH name ${SOURCE_DIR} ${file})
        string(APPEND violations "  ${name} includes ${target}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "folders depend on what they must not:\n${violations}")
endif()
