# cmake -DSOURCE=<source dir> -DVERSION=<version> -DOUT=<header> -P BuildInfo.cmake
# Writes the version and the commit the game was built from; the file is rewritten only when
# they change, so a build of the same commit recompiles nothing.
set(commit "unknown")
find_program(GIT git)
if(GIT)
  execute_process(COMMAND "${GIT}" -C "${SOURCE}" rev-parse --short=12 HEAD
    OUTPUT_VARIABLE head RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(rc EQUAL 0 AND head)
    set(commit "${head}")
    # A build of edits not yet committed says so: the commit alone would not reproduce it.
    execute_process(COMMAND "${GIT}" -C "${SOURCE}" diff --quiet HEAD --
      RESULT_VARIABLE dirty OUTPUT_QUIET ERROR_QUIET)
    if(NOT dirty EQUAL 0)
      string(APPEND commit "+changes")
    endif()
  endif()
endif()
set(text "#pragma once\n#define PD_VERSION \"${VERSION}\"\n#define PD_COMMIT \"${commit}\"\n")
set(old "")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
