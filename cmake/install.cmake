# Install rules and packages. Two components: `tool` (bin/zarn, its man pages, completion
# scripts and the JSON description of its command line) and `dev` (the libraries, the headers,
# the CMake package and zarn.pc, the generator library and the compatibility checker).

if(TARGET zarn_tool)
  install(TARGETS zarn_tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tool)
endif()
# Beside the command line as JSON, which zarn_generate_docs() installs in share/zarn with its tool
# list and OpenCLI form (tools/CMakeLists.txt), its schema and the schema of what ZARN_OUTPUT=json
# writes, which refers to it; and, as the package's documentation, the same description beside
# the command reference. Both are checked in and tested to match the grammar.
install(FILES ${PROJECT_SOURCE_DIR}/docs/commands.schema.json ${PROJECT_SOURCE_DIR}/docs/output.schema.json
  DESTINATION ${CMAKE_INSTALL_DATADIR}/zarn COMPONENT tool)
install(FILES ${PROJECT_SOURCE_DIR}/docs/commands.md ${PROJECT_SOURCE_DIR}/docs/commands.json
  DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT tool)

install(TARGETS zarn_cmdline zarn_cli EXPORT zarn-targets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev)
# Headers under include/zarn/, so that nothing named cmdline/ or cli/ lands beside other
# projects' headers: consumers write #include <zarn/cli/root.hpp>.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/zarn/
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zarn COMPONENT dev
  FILES_MATCHING PATTERN "*.hpp"
  # The completion scripts are built into the library; their folder would be left empty.
  PATTERN "shell" EXCLUDE)
install(FILES ${ZARN_BUILD_INCLUDE}/zarn/version.hpp
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zarn COMPONENT dev)

# find_package(zarn 1.10 CONFIG): the exported targets zarn::cmdline, zarn::cli, zarn::docgen and
# zarn::grammar_compat (tools/CMakeLists.txt), and zarn_generate_docs().
include(CMakePackageConfigHelpers)
set(ZARN_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/zarn)
install(EXPORT zarn-targets NAMESPACE zarn:: DESTINATION ${ZARN_CMAKE_DIR} COMPONENT dev)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/zarn-config.cmake.in
  ${PROJECT_BINARY_DIR}/zarn-config.cmake INSTALL_DESTINATION ${ZARN_CMAKE_DIR})
# Records and declarations change shape between minor versions, so only a request for the same
# major and minor version is satisfied: find_package(zarn 1.10) takes 1.10.x from 1.10.0 on.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/zarn-config-version.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/zarn-config.cmake ${PROJECT_BINARY_DIR}/zarn-config-version.cmake
  ${PROJECT_SOURCE_DIR}/cmake/zarn-docgen.cmake
  DESTINATION ${ZARN_CMAKE_DIR} COMPONENT dev)

# pkg-config: zarn.pc, with paths relative to its own place so that the prefix may move.
file(RELATIVE_PATH ZARN_PC_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" ZARN_PC_TO_PREFIX "${ZARN_PC_TO_PREFIX}")
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(ZARN_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  set(ZARN_PC_PREFIX "\${pcfiledir}/${ZARN_PC_TO_PREFIX}")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/zarn.pc.in ${PROJECT_BINARY_DIR}/zarn.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/zarn.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)

# cpack -G DEB: zarn_VERSION_ARCH.deb (the tool) and zarn-dev_VERSION_ARCH.deb (the library).
# What only a Debian package carries (its changelog, lintian's overrides) is installed by the
# component installs that CPack makes, never by a plain `cmake --install`.
if(PROJECT_IS_TOP_LEVEL)
  set(ZARN_PACKAGE_MAINTAINER "zarn developers <zarn@localhost>" CACHE STRING
    "Maintainer field of the Debian packages: a name and a mail address")
  find_program(ZARN_GZIP gzip)
  string(TIMESTAMP ZARN_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
  foreach(component tool dev)
    set(package zarn)
    if(component STREQUAL "dev")
      set(package zarn-dev)
    endif()
    set(changelog ${PROJECT_BINARY_DIR}/deb/${package}/changelog)
    file(WRITE ${changelog} "${package} (${PROJECT_VERSION}) unstable; urgency=medium\n\n"
      "  * Release ${PROJECT_VERSION}.\n\n -- ${ZARN_PACKAGE_MAINTAINER}  ${ZARN_PACKAGE_DATE}\n")
    if(ZARN_GZIP)
      execute_process(COMMAND ${ZARN_GZIP} -9nf ${changelog})
      install(FILES ${changelog}.gz DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package}
        COMPONENT ${component} EXCLUDE_FROM_ALL)
    endif()
  endforeach()
  if(ZARN_STATIC_FRONT_END AND NOT ZARN_SANITIZE)
    file(WRITE ${PROJECT_BINARY_DIR}/deb/zarn/lintian-overrides
      "# Linked static on purpose: hook handlers start zarn on every tool call, and a static\n"
      "# program starts in half the time of one linked against the shared C++ library.\n"
      "zarn: statically-linked-binary [usr/bin/zarn]\n")
    install(FILES ${PROJECT_BINARY_DIR}/deb/zarn/lintian-overrides
      DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME zarn
      COMPONENT tool EXCLUDE_FROM_ALL)
  endif()

  set(CPACK_PACKAGE_NAME zarn)
  set(CPACK_PACKAGE_VENDOR "zarn developers")
  set(CPACK_PACKAGE_CONTACT "${ZARN_PACKAGE_MAINTAINER}")
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  # Each package's description below starts with its own synopsis. CPack puts the project's
  # summary before it unless the summary is CPack's default, so it is set to that default.
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
  set(CPACK_GENERATOR DEB)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_COMPONENTS_ALL tool dev)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_TOOL_PACKAGE_NAME zarn)
  set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_TOOL_DESCRIPTION "show what a zarn command line parses to
zarn is the messaging tool through which coding agents reach each other's
listener inboxes. This package holds its front end, which parses a zarn
command line and prints the typed record it becomes, with its manual pages
and shell completion. It carries out no command.")
  set(CPACK_DEBIAN_DEV_PACKAGE_NAME zarn-dev)
  set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
  set(CPACK_DEBIAN_DEV_DESCRIPTION "command-line grammar and parser of zarn (C++20 static library)
The grammar of the zarn command line as a C++20 library: its typed records,
the parse entry and the dump, on a generic declarative command-line engine.
Headers, static libraries, a CMake package (find_package(zarn CONFIG)) and
a pkg-config file; and, for the grammar of any program built on the engine,
the generator of its manual pages, completion scripts, reference and JSON
description and the checker of its compatibility with a release, which the
CMake function zarn_generate_docs() runs at build time.")
  include(CPack)
endif()
