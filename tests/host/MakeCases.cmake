# The cases of the host's failure tests, in DIR, from the small demo database DB with its report
# methods: copies of it named as outputs and links to them, a file that a partial name leads to,
# earlier pages and files that outputs must not replace, a link to a full device, copies damaged
# by SQL (RUNSQL), a link loop and an empty system schema:
#   cmake -DDB=... -DDIR=... -DRUNSQL=zvr-run-sql -P MakeCases.cmake
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR})
function(copy_demo name)
    file(COPY_FILE ${DB} ${DIR}/${name})
    file(COPY_FILE ${DB}.zelvar ${DIR}/${name}.zelvar)
endfunction()
function(damage name sql)
    copy_demo(${name}.db)
    execute_process(COMMAND ${RUNSQL} ${DIR}/${name}.db "${sql}" COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# A database whose name is an output's, and links to it and to its system schema.
copy_demo(data.pdf)
file(CREATE_LINK data.pdf ${DIR}/link.png SYMBOLIC)
file(CREATE_LINK data.pdf.zelvar ${DIR}/schema.emf SYMBOLIC)
# A link where an output's partial file used to be named, and a user's file of that name.
file(WRITE ${DIR}/victim.txt "mine\n")
file(CREATE_LINK victim.txt ${DIR}/linked.pdf.part SYMBOLIC)
file(WRITE ${DIR}/own.pdf.part "mine too\n")
# The previous files that a failed output must leave as they were, a folder for each output.
foreach(output plot-pdf plot-png plot-emf report-pdf report-emf report-txt report-png)
    string(REGEX REPLACE ".*-" "" ext ${output})
    file(WRITE ${DIR}/full-${output}/out.${ext} "previous\n")
endforeach()
file(RENAME ${DIR}/full-report-png/out.png ${DIR}/full-report-png/out-1.png)
# The same for reports that run out of memory.
foreach(ext pdf emf txt png)
    file(WRITE ${DIR}/memory-${ext}/out.${ext} "previous\n")
endforeach()
file(RENAME ${DIR}/memory-png/out.png ${DIR}/memory-png/out-1.png)
# Files named like the pages of a longer report, which are no pages of the host's: the report of
# fewer pages keeps those beyond its own.
foreach(page 1 2 3 4 5)
    file(WRITE ${DIR}/pages-${page}.png "earlier page\n")
endforeach()
# An earlier output made read-only by its owner.
file(WRITE ${DIR}/final.pdf "previous\n")
file(CHMOD ${DIR}/final.pdf PERMISSIONS OWNER_READ GROUP_READ WORLD_READ)
# A PDF whose name leads to a device that is always full.
file(CREATE_LINK /dev/full ${DIR}/dev-full.pdf SYMBOLIC)
# Where the demo is to be made: a system schema without its database, and a folder in the
# database's place.
file(WRITE ${DIR}/lone.db.zelvar "mine\n")
file(MAKE_DIRECTORY ${DIR}/folder.db)
# A link loop, and a database whose system schema is empty.
file(CREATE_LINK loop.db ${DIR}/loop.db SYMBOLIC)
copy_demo(empty-schema.db)
file(WRITE ${DIR}/empty-schema.db.zelvar "")
# Not the demo: an empty database where --make-demo is asked for.
file(WRITE ${DIR}/not-demo.db "")
file(WRITE ${DIR}/not-demo.db.zelvar "")
file(WRITE ${DIR}/ids.txt "1\n2 3,\n")

# Chromatogram 1 (of result 1) damaged in each way its curve can be, and the 3-D data of
# chromatogram 7.
# The project renamed: the page header prints the name stored.
damage(renamed "UPDATE project SET name = 'Démo Ω' WHERE name = 'Demo'")
damage(short "UPDATE chromatogram SET y_data = CAST(substr(y_data, 1, 100) AS BLOB) WHERE id = 1")
damage(empty "UPDATE chromatogram SET y_data = zeroblob(0) WHERE id = 1")
damage(type "UPDATE chromatogram SET y_data = 12.5 WHERE id = 1")
damage(points "UPDATE chromatogram SET points = -5 WHERE id = 1")
damage(many "UPDATE chromatogram SET points = 2000000000 WHERE id = 1")
damage(rate "UPDATE chromatogram SET sample_rate = 0 WHERE id = 1")
damage(nan "UPDATE chromatogram SET y_data = floats(points, 'nan') WHERE id = 1")
damage(inf "UPDATE chromatogram SET y_data = CAST(floats(1, 'inf') || substr(y_data, 5) AS BLOB) WHERE id = 1")
damage(grid "UPDATE chrom3d SET grid = CAST(substr(grid, 1, 1000) AS BLOB) WHERE chrom_id = 7")
damage(grid-inf "UPDATE chrom3d SET grid = CAST(floats(40, 'inf') || substr(grid, 161, 4000) || floats(40, '-inf') || substr(grid, 4321) AS BLOB) WHERE chrom_id = 7")
# The report's working rows cannot be numbered in the database, and rows it reports are gone.
damage(no-sequence "DROP TABLE zvr_sequence")
damage(no-gpc-peaks "DROP TABLE peakgpc")
# A peak area stored as a text that is no number, and as one that reads as no finite number.
damage(na-area "UPDATE peak SET area = 'n/a' WHERE result_id = 1 AND peak_no = 3")
damage(inf-area "UPDATE peak SET area = 'inf' WHERE result_id = 1 AND peak_no = 3")
# Two components of the suitability runs without their names.
damage(unnamed "UPDATE peak SET name = '' WHERE result_id IN (4, 5) AND name IN ('Benzene', 'Toluene')")
