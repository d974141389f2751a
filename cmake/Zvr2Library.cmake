# libzvr2: the system's own layers over the platform, bottom up. Each layer is compiled once
# (zvr_<layer>_objects) and linked alone into a shared object of its own (zvr_<layer>) that links only
# the layers below it and may leave nothing undefined, so that an include or a call pointing up fails
# the build (the includes: scripts/check-layers). libzvr2 holds every layer whole, in this order, and the
# platform layers whole, so that every run-time class they hold can be created by name from an archive.
set(ZVR2_LAYERS foundation graphics table report sheets views)

set(ZVR2_PLATFORM)
foreach(layer zvr_win32 zvr_mfc zvr_framework zvr_datamodel zvr_processing zvr_structure)
    if(TARGET ${layer})
        list(APPEND ZVR2_PLATFORM ${layer})
    endif()
endforeach()
# The platform layers whole, and what they need, for whatever links the library's code. Consumers
# reach the platform through that code's exported symbols, never a second copy.
set(archives)
foreach(layer IN LISTS ZVR2_PLATFORM)
    list(APPEND archives $<TARGET_FILE:${layer}>)
endforeach()
set(ZVR2_WHOLE_PLATFORM -Wl,--whole-archive ${archives} -Wl,--no-whole-archive ${ZVR2_PLATFORM})

# A shared object may leave nothing undefined; clang does not link the sanitizers' run-time into one.
set(ZVR2_NO_UNDEFINED -Wl,-z,defs)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND (ZVR_SANITIZE OR ZVR_FUZZ))
    set(ZVR2_NO_UNDEFINED)
endif()

# The layers' code, compiled once for libzvr2, for the report job, which carries it linked in (see
# host/CMakeLists.txt), and for each layer linked alone.
set(ZVR2_OBJECTS)
set(below)
foreach(folder IN LISTS ZVR2_LAYERS)
    set(layer zvr_${folder})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    add_library(${layer}_objects OBJECT ${sources})
    target_include_directories(${layer}_objects PUBLIC ${PROJECT_SOURCE_DIR})
    zvr_warnings(${layer}_objects)
    zvr_unity(${layer}_objects)
    add_library(${layer} SHARED $<TARGET_OBJECTS:${layer}_objects>)
    target_link_options(${layer} PRIVATE ${ZVR2_NO_UNDEFINED})
    if(below)
        target_link_libraries(${layer}_objects PUBLIC ${below}_objects)
        target_link_libraries(${layer} PUBLIC ${below})
    else()
        target_link_libraries(${layer}_objects PUBLIC ${ZVR2_PLATFORM})
        target_link_libraries(${layer} PRIVATE ${ZVR2_WHOLE_PLATFORM})
    endif()
    list(APPEND ZVR2_OBJECTS $<TARGET_OBJECTS:${layer}_objects>)
    set(below ${layer})
endforeach()

add_library(zvr2 SHARED ${ZVR2_OBJECTS})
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
