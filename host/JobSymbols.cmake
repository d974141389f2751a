# Writes what zvr2-report must bring for the libraries its job loads: the symbols they leave undefined
# without a version or a C++ name (Cairo's, the font libraries', SQLite's and zlib's, which the program
# links from their archives), as a linker script that pulls them in (PREFIX.ld) and as the list of the
# program's symbols to export (PREFIX.list). A file is rewritten only when it changes.
#
#   cmake -DNM=nm "-DLIBRARIES=a.so;b.so" -DPREFIX=... -P JobSymbols.cmake
execute_process(COMMAND ${NM} -D --undefined-only ${LIBRARIES} OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL " U [A-Za-z_][A-Za-z0-9_]*\n" undefined "${listing}")
set(names)
foreach(line IN LISTS undefined)
    string(REGEX REPLACE " U ([A-Za-z0-9_]+)\n" "\\1" name "${line}")
    if(NOT name MATCHES "^_Z")
        list(APPEND names ${name})
    endif()
endforeach()
list(REMOVE_DUPLICATES names)
list(SORT names)
list(JOIN names " " spaced)
list(JOIN names ";\n    " listed)
file(CONFIGURE OUTPUT ${PREFIX}.ld CONTENT "EXTERN(${spaced})\n")
file(CONFIGURE OUTPUT ${PREFIX}.list CONTENT "{\n    ${listed};\n};\n")
