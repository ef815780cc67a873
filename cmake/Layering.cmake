# Run as a test (cmake -DSOURCE_DIR=... -P Layering.cmake): fails when a folder includes a folder
# it must not depend on. The link of each folder's tests catches calls across a back-edge; this
# catches what a header alone would carry.
#   text <- arg_parser <- command_line: text includes nothing of ours, the engine never the
#   grammar, and none of them the runner.
#   Inside runner/: platform <- core <- options, execution, console, reports <- the wiring.
cmake_minimum_required(VERSION 3.25)

set(violations "")

# The project's top-level folders that sources include by path.
set(project_folders text arg_parser command_line runner tools bench tests examples)
set(allowed_text text)
set(allowed_arg_parser arg_parser text)
set(allowed_command_line command_line arg_parser text)

foreach(folder text arg_parser command_line)
  file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.hpp ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]+[\"<][^\">]*/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[^\"<]*[\"<]([^\">]*)[\">].*$" "\\1" target "${line}")
      string(REGEX MATCH "^[^/]+" target_folder "${target}")
      if(target_folder IN_LIST project_folders AND NOT target_folder IN_LIST allowed_${folder})
        file(RELATIVE_PATH name ${SOURCE_DIR} ${file})
        string(APPEND violations "  ${name} includes ${target}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

set(allowed_platform platform)
set(allowed_core core platform)
foreach(folder options execution console reports)
  set(allowed_${folder} ${folder} core platform)
endforeach()

foreach(folder platform core options execution console reports)
  file(GLOB files ${SOURCE_DIR}/runner/${folder}/*.hpp ${SOURCE_DIR}/runner/${folder}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"runner/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[^\"]*\"runner/([^\"]*)\".*$" "\\1" target "${line}")
      string(REGEX MATCH "^[^/]+/" target_folder "${target}")
      string(REPLACE "/" "" target_folder "${target_folder}")
      if(NOT target_folder IN_LIST allowed_${folder})
        file(RELATIVE_PATH name ${SOURCE_DIR} ${file})
        string(APPEND violations "  ${name} includes runner/${target}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "folders depend on what they must not:\n${violations}")
endif()
