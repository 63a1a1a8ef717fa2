# Writes the source revision a build is made of, with a digest of its
# uncommitted changes, into OUT; the file is rewritten only when it changes,
# so that only what includes it is rebuilt.
execute_process(COMMAND git -C "${SRC}" rev-parse --short=12 HEAD
                OUTPUT_VARIABLE rev OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR rev STREQUAL "")
  set(rev "unknown")
else()
  execute_process(COMMAND git -C "${SRC}" diff HEAD -- src
                  OUTPUT_VARIABLE changes ERROR_QUIET)
  if(NOT changes STREQUAL "")
    string(SHA1 digest "${changes}")
    string(SUBSTRING "${digest}" 0 8 digest)
    set(rev "${rev}+${digest}")
  endif()
endif()
set(text "#pragma once\n#define MAZE_SOURCE_REVISION \"${rev}\"\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
