# Makes the small demo database afresh: cmake -DDEMO=zvr2-demo-db -DDB=path -P MakeDemo.cmake
get_filename_component(dir ${DB} DIRECTORY)
file(REMOVE_RECURSE ${dir})
file(MAKE_DIRECTORY ${dir})
execute_process(COMMAND ${DEMO} ${DB} --small RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "zvr2-demo-db failed (${rc})")
endif()
