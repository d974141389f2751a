# Makes the small demo database afresh: cmake -DDEMO=zvr2-demo-db -DDB=path [-DARGS=...] -P MakeDemo.cmake
# (ARGS: the maker's arguments after the path, --small unless given).
get_filename_component(dir ${DB} DIRECTORY)
file(REMOVE_RECURSE ${dir})
file(MAKE_DIRECTORY ${dir})
if(NOT DEFINED ARGS)
    set(ARGS --small)
endif()
execute_process(COMMAND ${DEMO} ${DB} ${ARGS} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${DEMO} failed (${rc})")
endif()
