# libzvr2: subsystems 1 to 7, built from every .cpp of their folders. The platform layers are
# linked whole, so that every run-time class they hold can be created by name from an archive.
set(ZVR2_FOLDERS foundation graphics table report sheets views)
set(ZVR2_SOURCES)
foreach(folder IN LISTS ZVR2_FOLDERS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND ZVR2_SOURCES ${found})
endforeach()

if(ZVR2_SOURCES)
    set(ZVR2_PLATFORM)
    foreach(layer zvr_win32 zvr_mfc zvr_framework zvr_datamodel zvr_processing zvr_structure)
        if(TARGET ${layer})
            list(APPEND ZVR2_PLATFORM ${layer})
        endif()
    endforeach()
    # The library's code, compiled once for libzvr2 and for the report job, which carries it linked in
    # (see host/CMakeLists.txt).
    add_library(zvr2_objects OBJECT ${ZVR2_SOURCES})
    target_include_directories(zvr2_objects PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(zvr2_objects PRIVATE ${ZVR2_PLATFORM})
    zvr_warnings(zvr2_objects)
    zvr_unity(zvr2_objects)
    # The platform layers whole, and what they need, for whatever links the library's code. Consumers
    # reach the platform through that code's exported symbols, never a second copy.
    set(archives)
    foreach(layer IN LISTS ZVR2_PLATFORM)
        list(APPEND archives $<TARGET_FILE:${layer}>)
    endforeach()
    set(ZVR2_WHOLE_PLATFORM -Wl,--whole-archive ${archives} -Wl,--no-whole-archive ${ZVR2_PLATFORM})

    add_library(zvr2 SHARED $<TARGET_OBJECTS:zvr2_objects>)
    target_include_directories(zvr2 PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(zvr2 PRIVATE ${ZVR2_WHOLE_PLATFORM})
    # Calls between the library's own functions (its vtables above all) are bound when it is
    # linked, not looked up by name each time a process starts.
    target_link_options(zvr2 PRIVATE -Wl,-Bsymbolic-functions)
    # Cairo, the font libraries, SQLite and zlib come with each program, not with libzvr2, so that
    # zvr2-report can link them in from their static archives: a job then loads 7 shared objects
    # instead of 27 (Cairo's own pull in X11 and more), which took about 5 ms of every job's start.
    # Programs that do not bring them get the shared ones.
    set_target_properties(zvr2 PROPERTIES ZVR_SYSTEM_LIBRARIES OWN)
    zvr_system_libraries(system PkgConfig::CAIRO PkgConfig::FONTS sqlite3 z)
    target_link_libraries(zvr2 INTERFACE ${system})
endif()
