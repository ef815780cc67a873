# `cmake --install` puts the two programs, the runner, argument-parser and `jay` command-line
# libraries with their headers, and a CMake package in place, so another project can write
#
#   find_package(cli_parse CONFIG REQUIRED)
#   target_link_libraries(my_checks PRIVATE cli_parse::runner)   # or cli_parse::arg_parser,
#                                                                 # cli_parse::command_line
#
# Included from the top CMakeLists.txt once every target exists.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(cli_parse_package_libraries text arg_parser command_line runner)
# Libraries the runner links that have no header folder of their own.
set(cli_parse_package_archives ${cli_parse_package_libraries} terminfo_reader platform runner_core
    runner_options runner_execution runner_console runner_reports)
set(cli_parse_include_destination ${CMAKE_INSTALL_INCLUDEDIR}/cli_parse)
set(cli_parse_package_destination ${CMAKE_INSTALL_LIBDIR}/cmake/cli_parse)

# Headers are included by their path from the top of the tree ("runner/runner.hpp"): the tree
# itself while building, the installed copy of its headers afterwards.
foreach(library IN LISTS cli_parse_package_archives)
  set_property(TARGET ${library} PROPERTY INTERFACE_INCLUDE_DIRECTORIES
               $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
               $<INSTALL_INTERFACE:${cli_parse_include_destination}>)
endforeach()

install(TARGETS cli_parse jay-parse RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# In a folder of their own: names as plain as librunner.a would meet others' in lib/.
install(TARGETS ${cli_parse_package_archives} EXPORT cli_parse_targets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}/cli_parse)
# The runner's headers include the system layer's.
foreach(folder IN LISTS cli_parse_package_libraries ITEMS platform)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/${folder}/ DESTINATION ${cli_parse_include_destination}/${folder}
          FILES_MATCHING PATTERN "*.hpp")
endforeach()
install(EXPORT cli_parse_targets NAMESPACE cli_parse:: FILE cli_parseTargets.cmake
        DESTINATION ${cli_parse_package_destination})

# A library linked through pkg-config has to be found the same way by the consumer: a static
# library passes on even its private links ($<LINK_ONLY:...>).
set(CLI_PARSE_PACKAGE_DEPENDENCIES "")
foreach(library IN LISTS cli_parse_package_archives)
  get_target_property(links ${library} INTERFACE_LINK_LIBRARIES)
  foreach(link IN LISTS links)
    if(link MATCHES "^(\\$<LINK_ONLY:)?PkgConfig::([^>]+)>?$")
      set(prefix ${CMAKE_MATCH_2})
      set(line "pkg_check_modules(${prefix} REQUIRED IMPORTED_TARGET ${${prefix}_MODULE_NAME})\n")
      string(FIND "${CLI_PARSE_PACKAGE_DEPENDENCIES}" "${line}" found)
      if(found EQUAL -1)
        string(APPEND CLI_PARSE_PACKAGE_DEPENDENCIES "${line}")
      endif()
    endif()
  endforeach()
endforeach()
if(CLI_PARSE_PACKAGE_DEPENDENCIES)
  string(PREPEND CLI_PARSE_PACKAGE_DEPENDENCIES "find_dependency(PkgConfig)\n")
endif()

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/cli_parseConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/cli_parseConfig.cmake
                              INSTALL_DESTINATION ${cli_parse_package_destination})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/cli_parseConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/cli_parseConfig.cmake
              ${PROJECT_BINARY_DIR}/cli_parseConfigVersion.cmake
              ${PROJECT_SOURCE_DIR}/cmake/CheckDiscovery.cmake
              ${PROJECT_SOURCE_DIR}/cmake/discover_checks.cmake
        DESTINATION ${cli_parse_package_destination})
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/cli_parse)
