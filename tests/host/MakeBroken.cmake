# A copy of the host without its resources beside it, and a database with its system schema file
# where neither is a database:
#   cmake -DREPORT=... -DDIR=... -P MakeBroken.cmake
file(MAKE_DIRECTORY ${DIR}/bare)
file(COPY ${REPORT} DESTINATION ${DIR}/bare)
file(WRITE ${DIR}/junk.db "This text stands where a database should be, and it is long enough to be read.\n")
file(WRITE ${DIR}/junk.db.zelvar "This text stands where a system schema should be.\n")
