# Fails when the grammar breaks compatibility with the latest released description
# (RELEASED_DIR/commands-VERSION.json) and the project's version does not allow it; prints every
# difference with its class either way. Run by ctest:
#   cmake -DGENERATOR=... -DCHECKER=... -DRELEASED_DIR=... -DOUT=... -P check_compatibility.cmake
file(GLOB released ${RELEASED_DIR}/commands-*.json)
if(NOT released)
  message(FATAL_ERROR "no released description (commands-VERSION.json) in ${RELEASED_DIR}")
endif()
list(SORT released COMPARE NATURAL)
list(GET released -1 latest)
execute_process(COMMAND ${GENERATOR} description ${OUT} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the generator could not write ${OUT}")
endif()
# The checker's exit status: 0 compatible, 1 a breaking difference, 2 a file it cannot compare,
# 3 a report it could not write (docs/gate.md).
execute_process(COMMAND ${CHECKER} ${latest} ${OUT} RESULT_VARIABLE status)
if(status EQUAL 1)
  message(FATAL_ERROR "the command line is not compatible with ${latest} (above)")
elseif(status EQUAL 3)
  message(FATAL_ERROR "the checker could not write its report (why is above)")
elseif(status)
  message(FATAL_ERROR "${latest} and ${OUT} could not be compared (exit status ${status}; why is above)")
endif()
