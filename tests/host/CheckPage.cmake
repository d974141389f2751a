# Runs zvr2-report on the small demo database and checks the page file it writes:
#   cmake -DREPORT=... -DDB=... -DOUT=... -DARGS=--result,1 -P CheckPage.cmake
# The file must start as its format does: PNG signature (and its resolution after the header),
# PDF header, or an EMF header record with " EMF" at offset 40.
file(REMOVE ${OUT})
string(REPLACE "," ";" ARGS "${ARGS}")
execute_process(COMMAND ${REPORT} --db ${DB} ${ARGS} --out ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "zvr2-report failed (${rc})")
endif()
get_filename_component(ext ${OUT} LAST_EXT)
if(ext STREQUAL ".png")
    file(READ ${OUT} head LIMIT 8 HEX)
    set(expected "89504e470d0a1a0a")
    file(READ ${OUT} resolution OFFSET 33 LIMIT 8 HEX)
    if(NOT resolution STREQUAL "0000000970485973") # a pHYs chunk right after IHDR
        message(FATAL_ERROR "${OUT} states no resolution: ${resolution}")
    endif()
elseif(ext STREQUAL ".pdf")
    file(READ ${OUT} head LIMIT 5 HEX)
    set(expected "255044462d") # %PDF-
    file(SIZE ${OUT} size)
    math(EXPR tail "${size} - 8")
    file(READ ${OUT} last OFFSET ${tail} HEX)
    if(NOT last MATCHES "2525454f46") # %%EOF
        message(FATAL_ERROR "${OUT} does not end with %%EOF: ${last}")
    endif()
else()
    file(READ ${OUT} type LIMIT 4 HEX)
    if(NOT type STREQUAL "01000000")
        message(FATAL_ERROR "${OUT} does not start with an EMF header record: ${type}")
    endif()
    file(READ ${OUT} head OFFSET 40 LIMIT 4 HEX)
    set(expected "20454d46") # " EMF"
endif()
if(NOT head STREQUAL expected)
    message(FATAL_ERROR "${OUT} starts with ${head}, not ${expected}")
endif()
