# A copy of the host and its job without their resources beside them, a copy of the host alone, a
# database with its system schema file where neither is a database, and a font configuration that
# is never read to its end (a pipe with no writer):
#   cmake -DREPORT=... -DJOB=... -DDIR=... -P MakeBroken.cmake
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR}/bare ${DIR}/alone)
file(COPY ${REPORT} ${JOB} DESTINATION ${DIR}/bare)
file(COPY ${REPORT} DESTINATION ${DIR}/alone)
file(WRITE ${DIR}/junk.db "This text stands where a database should be, and it is long enough to be read.\n")
file(WRITE ${DIR}/junk.db.zelvar "This text stands where a system schema should be.\n")
execute_process(COMMAND mkfifo ${DIR}/fonts.fifo COMMAND_ERROR_IS_FATAL ANY)
