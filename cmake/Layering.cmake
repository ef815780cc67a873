# Run as a test (cmake -DSOURCE_DIR=... -P Layering.cmake): fails when a folder includes a folder
# it must not depend on, or when two files of the product folders share a name (an include or a
# stack trace would then say one file and mean either). The link of each folder's tests catches calls across a back-edge; this
# catches what a header alone would carry.
#   text <- arg_parser <- command_line: text includes nothing of ours, the engine never the
#   grammar, and none of them the runner or the system layer.
#   platform (the system layer) uses text alone.
#   Inside runner/: platform <- core <- options, execution, console, reports <- the wiring;
#   terminfo/ is pure and includes nothing of ours; console/ may use it. Only options/ reads the
#   environment: execution/ and console/ never include the lookup.
#   tools/ and the check program (checks/) are programs over the libraries: the tools use no part
#   of the runner (runner_docs/ reads its tables only), and the check program uses the runner's
#   entry, its shared declarations and the assertions, never its options library.
cmake_minimum_required(VERSION 3.25)

# Each layer: the folder it covers, then (comma-separated) the include prefixes it may use. A prefix is matched
# against the first path components of an include of ours ("runner/core/check.hpp"), or is the
# whole of it ("runner/runner.hpp").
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
    "tools|tools,command_line,arg_parser,platform,text"
    "tools/runner_docs|runner/options"
    "checks|checks,command_line,arg_parser,platform,text,runner/core,runner/runner.hpp,runner/execution/assertions.hpp")
# Headers that a layer may reach by its prefixes but must still not include: execution/ and
# console/ are handed the environment's values by options/, and never read it themselves.
set(forbidden_runner/execution runner/core/environment_lookup.hpp platform/environment.hpp)
set(forbidden_runner/console runner/core/environment_lookup.hpp platform/environment.hpp)

# The project's folders that sources include by path; other includes are the system's.
set(project_folders text arg_parser command_line platform runner tools checks bench tests examples)
# The folders whose files make up the libraries and programs, every file name once among them.
set(product_folders text arg_parser command_line platform runner tools checks)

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
        if(target MATCHES "^${prefix}(/|$)")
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

set(seen_names "")
set(repeated "")
foreach(folder IN LISTS product_folders)
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.hpp ${SOURCE_DIR}/${folder}/*.cpp
       ${SOURCE_DIR}/${folder}/*.h)
  foreach(file IN LISTS files)
    get_filename_component(name ${file} NAME)
    list(FIND seen_names ${name} found)
    if(found EQUAL -1)
      list(APPEND seen_names ${name})
      set(first_${name} ${file})
    else()
      string(APPEND repeated "  ${file} and ${first_${name}}\n")
    endif()
  endforeach()
endforeach()

set(findings "")
if(violations)
  string(APPEND findings "folders depend on what they must not:\n${violations}")
endif()
if(repeated)
  string(APPEND findings "files share a name:\n${repeated}")
endif()
if(findings)
  message(FATAL_ERROR "${findings}")
endif()
