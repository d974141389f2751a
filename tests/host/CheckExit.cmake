# Runs zvr2-report with ARGS and checks its exit status and that it said why on stderr (and, given
# ABSENT, that it did not say that):
#   cmake -DREPORT=... -DARGS=a,b,c -DEXPECTED=1 -DMESSAGE="there is no result" [-DABSENT=...] -P CheckExit.cmake
string(REPLACE "," ";" ARGS "${ARGS}")
execute_process(COMMAND ${REPORT} ${ARGS} RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT rc EQUAL EXPECTED)
    message(FATAL_ERROR "exit ${rc}, expected ${EXPECTED}: ${err}")
endif()
string(FIND "${err}" "${MESSAGE}" at)
if(at EQUAL -1)
    message(FATAL_ERROR "stderr lacks '${MESSAGE}': ${err}")
endif()
if(DEFINED ABSENT)
    string(FIND "${err}" "${ABSENT}" at)
    if(NOT at EQUAL -1)
        message(FATAL_ERROR "stderr has '${ABSENT}': ${err}")
    endif()
endif()
