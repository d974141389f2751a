# Runs a report with its progress going to a pipe, as in a script or a CI log, and checks that it
# wrote plain lines, one a report group at most, with no status line redrawn by carriage returns:
#   cmake -DREPORT=... -DARGS=a,b,c -DMAX_LINES=n -P CheckProgress.cmake
string(REPLACE "," ";" ARGS "${ARGS}")
execute_process(COMMAND ${REPORT} ${ARGS} RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "exit ${rc}: ${err}")
endif()
string(FIND "${err}" "\r" at)
if(NOT at EQUAL -1)
    message(FATAL_ERROR "progress redrawn with carriage returns into a pipe")
endif()
string(REGEX MATCHALL "\n" lines "${err}")
list(LENGTH lines count)
if(count EQUAL 0 OR count GREATER MAX_LINES)
    message(FATAL_ERROR "${count} progress lines, expected 1 to ${MAX_LINES}:\n${err}")
endif()
