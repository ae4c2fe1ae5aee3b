# Fails when the checked-in command reference is not what the grammar generates, and shows how
# it differs. Run by ctest: cmake -DGENERATOR=... -DREFERENCE=... -DOUT=... -P check_reference.cmake
execute_process(COMMAND ${GENERATOR} reference ${OUT} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the generator could not write ${OUT}")
endif()
execute_process(COMMAND diff -u ${REFERENCE} ${OUT} RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "docs/commands.md differs from what the grammar generates (above). Regenerate it "
                      "with: cmake --build <build directory> --target reference")
endif()
