# zarn_generate_docs(): what a person and a program read about a command line made with the
# engine, generated at build time from the grammar itself.
#
#   zarn_generate_docs(TARGET todo RECORD todo::Todo HEADER todo.hpp
#                      [LIBRARIES target...] [OUTPUT_DIR dir] [DATE yyyy-mm-dd]
#                      [RELEASED released/commands.json] [INSTALL] [COMPONENT name]
#                      [EXIT_STATUS code text...] [ENVIRONMENT name text...] [FILES path text...])
#
# TARGET is the program; RECORD its root record, declared (with every record below it) by HEADER,
# which is compiled with TARGET's include directories and LIBRARIES. The target `TARGET_docs`,
# built by default, writes under OUTPUT_DIR (default: the current binary directory's `TARGET-docs`):
#
#   share/man/man1/*.1                          a page for the program and each shown command
#   share/bash-completion/completions/NAME      the completion scripts, where each shell looks
#   share/zsh/vendor-completions/_NAME
#   share/fish/vendor_completions.d/NAME.fish
#   share/elvish/lib/NAME.elv
#   commands.md, commands.json                  the Markdown reference and the JSON description
#   commands.tools.json                         the tool list of the Model Context Protocol
#   commands.opencli.json                       the description as OpenCLI
#   tools/PAGE.schema.json                      a JSON Schema of each command's arguments
#   fuzz/NAME.dict                              the grammar's words for libFuzzer
#
# NAME is the root command's name. The pages' title line carries DATE, by default today's (or
# that of SOURCE_DATE_EPOCH, when set). RELEASED names the description of the last release: the
# build then fails when the grammar breaks a caller of it and the root's version is not a new
# minor or major one, and prints every difference with its class either way. INSTALL installs, in
# the install component COMPONENT when given, the pages (compressed with gzip -9n where gzip is
# found) and the completion scripts under CMAKE_INSTALL_PREFIX where man and each shell find them,
# and the description with its tool list, OpenCLI form and schemas as share/NAME/commands.json,
# commands.tools.json, commands.opencli.json and tools/.
#
# EXIT_STATUS, ENVIRONMENT and FILES are what the program's own page says beyond its grammar, in
# sections of those names, as pairs: an exit status (a number from 0 to 255), an environment
# variable or a file, each followed by its meaning. The description lists the exit statuses and
# the environment variables too. `{datadir}` in any of them stands for the folder the description
# is installed in: share/NAME under the configured prefix at build time, and under the prefix
# really installed to (which a package sets only then) in the installed pages, which are written
# again at install time.
#
# The generator is a program of the build (`TARGET_docgen`), made of zarn::docgen and HEADER;
# it runs only when the grammar changes.
function(zarn_generate_docs)
  cmake_parse_arguments(PARSE_ARGV 0 arg "INSTALL" "TARGET;RECORD;HEADER;OUTPUT_DIR;DATE;RELEASED;COMPONENT"
                        "LIBRARIES;EXIT_STATUS;ENVIRONMENT;FILES")
  foreach(required TARGET RECORD HEADER)
    if(NOT arg_${required})
      message(FATAL_ERROR "zarn_generate_docs: ${required} is required")
    endif()
  endforeach()
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "zarn_generate_docs: unknown arguments: ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT TARGET ${arg_TARGET})
    message(FATAL_ERROR "zarn_generate_docs: TARGET ${arg_TARGET} is not a target")
  endif()
  if(NOT arg_OUTPUT_DIR)
    set(arg_OUTPUT_DIR ${CMAKE_CURRENT_BINARY_DIR}/${arg_TARGET}-docs)
  endif()
  if(NOT arg_DATE)
    string(TIMESTAMP arg_DATE "%Y-%m-%d" UTC)
  endif()
  include(GNUInstallDirs)
  get_filename_component(header ${arg_HEADER} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  get_filename_component(out ${arg_OUTPUT_DIR} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_BINARY_DIR})

  # The notes as C++ initialisers of docs::ProgramNotes, each text a raw string literal.
  set(delimiter "zarn_note")
  foreach(kind EXIT_STATUS ENVIRONMENT FILES)
    set(items_${kind} "")
    list(LENGTH arg_${kind} length)
    math(EXPR odd "${length} % 2")
    if(odd)
      message(FATAL_ERROR "zarn_generate_docs: ${kind} takes pairs (a term, then its meaning)")
    endif()
    set(index 0)
    while(index LESS length)
      list(GET arg_${kind} ${index} term)
      math(EXPR index "${index} + 1")
      list(GET arg_${kind} ${index} text)
      math(EXPR index "${index} + 1")
      if(kind STREQUAL "EXIT_STATUS" AND NOT term MATCHES "^(0|[1-9][0-9]?|1[0-9][0-9]|2[0-4][0-9]|25[0-5])$")
        message(FATAL_ERROR "zarn_generate_docs: EXIT_STATUS ${term} is not a number from 0 to 255")
      endif()
      foreach(piece term text)
        string(FIND "${${piece}}" ")${delimiter}\"" clash)
        if(NOT clash EQUAL -1)
          message(FATAL_ERROR "zarn_generate_docs: ${kind} texts may not hold )${delimiter}\"")
        endif()
      endforeach()
      string(APPEND items_${kind} "{R\"${delimiter}(${term})${delimiter}\", R\"${delimiter}(${text})${delimiter}\"}, ")
    endwhile()
  endforeach()

  set(generator ${arg_TARGET}_docgen)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${generator}.cpp)
  file(CONFIGURE OUTPUT ${source} @ONLY CONTENT
"// Written by zarn_generate_docs(): the generator over the grammar of @arg_RECORD@.
#include <zarn/gen/generate.hpp>

#include \"@header@\"

int main(int argc, char** argv) {
  const zarn::gen::docs::ProgramNotes notes{{@items_EXIT_STATUS@}, {@items_ENVIRONMENT@}, {@items_FILES@}};
  return zarn::gen::docs::generate<@arg_RECORD@>(argc, argv, notes);
}
")
  add_executable(${generator} ${source})
  target_link_libraries(${generator} PRIVATE zarn::docgen ${arg_LIBRARIES})
  target_include_directories(${generator} PRIVATE $<TARGET_PROPERTY:${arg_TARGET},INCLUDE_DIRECTORIES>)
  target_compile_definitions(${generator} PRIVATE $<TARGET_PROPERTY:${arg_TARGET},COMPILE_DEFINITIONS>)
  target_compile_features(${generator} PRIVATE cxx_std_20)
  set_target_properties(${generator} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${arg_TARGET}_docs.stamp)
  set(gate)
  if(arg_RELEASED)
    get_filename_component(released ${arg_RELEASED} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    set(gate COMMAND zarn::grammar_compat ${released} ${out}/commands.json)
  endif()
  add_custom_command(
    OUTPUT ${stamp}
    # A command that is gone or hidden leaves no page behind.
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${out}/share/man/man1
    COMMAND ${generator} all ${out} ${arg_DATE} --datadir=${CMAKE_INSTALL_FULL_DATADIR}
    ${gate}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${generator} ${released}
    COMMENT "Generating the manual pages, completion scripts, reference and description of ${arg_TARGET}"
    VERBATIM)
  add_custom_target(${arg_TARGET}_docs ALL DEPENDS ${stamp})

  if(arg_INSTALL)
    set(component)
    if(arg_COMPONENT)
      set(component COMPONENT ${arg_COMPONENT})
    endif()
    find_program(ZARN_DOCGEN_GZIP gzip)
    mark_as_advanced(ZARN_DOCGEN_GZIP)
    # The pages name the installed description, whose place is known only once the prefix is,
    # at install time (CPack installs under /usr whatever the build was configured for): all is
    # written again for that prefix, then laid out. Debian's zsh reads vendor-completions for the
    # distribution's packages under /usr, and site-functions under /usr/local.
    set(staged ${CMAKE_CURRENT_BINARY_DIR}/${arg_TARGET}-install-docs)
    install(CODE "
      set(staged \"${staged}\")
      set(datadir \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}\")
      file(REMOVE_RECURSE \"\${staged}\")
      execute_process(COMMAND \"$<TARGET_FILE:${generator}>\" all \"\${staged}\" \"${arg_DATE}\"
                              \"--datadir=\${datadir}\" COMMAND_ERROR_IS_FATAL ANY)
      file(GLOB pages \"\${staged}/share/man/man1/*.1\")
      if(NOT \"${ZARN_DOCGEN_GZIP}\" STREQUAL \"\" AND NOT \"${ZARN_DOCGEN_GZIP}\" MATCHES \"-NOTFOUND$\")
        # -n keeps names and times out, so that builds agree.
        execute_process(COMMAND \"${ZARN_DOCGEN_GZIP}\" -9nf \${pages} COMMAND_ERROR_IS_FATAL ANY)
        file(GLOB pages \"\${staged}/share/man/man1/*.1.gz\")
      endif()
      file(INSTALL \${pages} DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}/man1\")
      file(INSTALL \"\${staged}/share/bash-completion\" \"\${staged}/share/fish\" \"\${staged}/share/elvish\"
           DESTINATION \"\${datadir}\")
      if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
        set(zsh_dir vendor-completions)
      else()
        set(zsh_dir site-functions)
      endif()
      file(GLOB zsh_scripts \"\${staged}/share/zsh/vendor-completions/*\")
      file(INSTALL \${zsh_scripts} DESTINATION \"\${datadir}/zsh/\${zsh_dir}\")
      file(READ \"\${staged}/commands.json\" description)
      string(JSON program GET \"\${description}\" program)
      file(INSTALL \"\${staged}/commands.json\" \"\${staged}/commands.tools.json\"
           \"\${staged}/commands.opencli.json\" \"\${staged}/tools\" DESTINATION \"\${datadir}/\${program}\")"
      ${component})
  endif()
endfunction()
