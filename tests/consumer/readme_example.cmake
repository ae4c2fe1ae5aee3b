# The README's library example is tests/consumer/parse_line.cpp itself, byte for byte, so that
# what it shows is what the consumer tests build and run.
#   cmake -DSOURCE_DIR=... -P readme_example.cmake
file(READ ${SOURCE_DIR}/README.md readme)
file(READ ${SOURCE_DIR}/tests/consumer/parse_line.cpp program)
string(FIND "${readme}" "```cpp\n${program}```\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "README.md does not show tests/consumer/parse_line.cpp as it is: copy the file "
                      "into the ```cpp block of the section \"Use as a library\"")
endif()
