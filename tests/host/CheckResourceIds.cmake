# The viewer loads the report's, the sheets' and its own resources together, and the first file that holds
# an id answers for it: no kind of resource (STRING, DIALOG, MENU, ...) may give one id twice.
#   cmake -DFILES=a.txt^b.txt -P CheckResourceIds.cmake
string(REPLACE "^" ";" FILES "${FILES}")
set(seen "")
foreach(file IN LISTS FILES)
    file(STRINGS ${file} lines REGEX "^[A-Z]+ [0-9]+")
    foreach(line IN LISTS lines)
        string(REGEX MATCH "^[A-Z]+ [0-9]+" key "${line}")
        list(FIND seen "${key}" at)
        if(NOT at EQUAL -1)
            message(FATAL_ERROR "${key} is given twice (again in ${file})")
        endif()
        list(APPEND seen "${key}")
    endforeach()
endforeach()
