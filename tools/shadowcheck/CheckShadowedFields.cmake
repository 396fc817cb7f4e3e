# Parses one batch of sources with clang and fails when a data member hides a
# member of a base class. clang's -Wshadow-field also reports a parameter
# named like an inherited member; that is let through, as g++'s
# -Wshadow=local lets a parameter named like a member through.
#
# cmake -D CLANGXX=... -D BATCH=<source> -D STAMP=<file> -D DEPFILE=<file>
#       -P CheckShadowedFields.cmake -- <compile flags>
# On success the stamp is touched; the depfile names every file the batch read.
set(_flags)
set(_take OFF)
math(EXPR _last "${CMAKE_ARGC} - 1")
foreach(_i RANGE ${_last})
  if(_take)
    list(APPEND _flags "${CMAKE_ARGV${_i}}")
  elseif(CMAKE_ARGV${_i} STREQUAL "--")
    set(_take ON)
  endif()
endforeach()

execute_process(
  COMMAND ${CLANGXX} -std=c++20 -fsyntax-only -Wno-everything -Wshadow-field -fno-caret-diagnostics
    -fno-color-diagnostics ${_flags} -MMD -MF ${DEPFILE} -MT ${STAMP} ${BATCH}
  RESULT_VARIABLE _result
  ERROR_VARIABLE _output)
if(NOT _result EQUAL 0)
  message(NOTICE "${_output}")
  message(FATAL_ERROR "clang++ cannot parse ${BATCH} (above).")
endif()

# Each finding is a warning line and the note naming the hidden member.
string(REGEX MATCHALL "[^\n]*: warning: non-static data member [^\n]*\n[^\n]*: note: [^\n]*" _hidden "${_output}")
if(_hidden)
  list(REMOVE_DUPLICATES _hidden)
  list(JOIN _hidden "\n" _report)
  message(NOTICE "${_report}")
  message(FATAL_ERROR "A data member hides a member of a base class (above); give one of them another name.")
endif()
file(TOUCH ${STAMP})
