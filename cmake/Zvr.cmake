# Shared build settings for every target of our own.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

# lld links in about half the time of the default linker, which counts with some 250 sanitized test
# programs. Only there: a program that brings Cairo and the rest from their static archives for libzvr2
# (zvr_link_system_archives) needs the default linker, which takes an archive's members for what a
# shared library it links leaves undefined.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld ZVR_HAVE_LLD)
if(ZVR_HAVE_LLD AND ZVR_SANITIZE)
    add_link_options(-fuse-ld=lld)
endif()

if(ZVR_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# Fuzz builds trace the coverage of every layer, so that the fuzzer learns from all the code it reaches.
if(ZVR_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Our shared objects bind their own calls when linked (-Bsymbolic), so no function of theirs is ever
# replaced by another object's: the compiler may inline and specialise them as it would in a program.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-fno-semantic-interposition)
endif()

find_package(PkgConfig REQUIRED)

# Warnings as errors on our own code.
function(zvr_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-unused-parameter)
    # GCC 12 at -O3 reports false overflows inside the standard library's inlined copies.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${target} PRIVATE -Wno-error=stringop-overflow -Wno-error=restrict
                                                 -Wno-error=array-bounds)
    endif()
endfunction()

# With ZVR_UNITY a library's sources are compiled in batches, each batch one translation unit: the
# platform's headers are then parsed once a batch instead of once a source, which is most of the time of
# a build from scratch. Names private to a source file must therefore differ between files.
set(ZVR_UNITY_BATCH_SIZE 16 CACHE STRING "Sources a batch with ZVR_UNITY; 0 puts a whole library in one")
function(zvr_unity target)
    if(ZVR_UNITY)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ZVR_UNITY_BATCH_SIZE})
    endif()
endfunction()

# A library of one layer: zvr_layer(NAME SOURCES ... DEPS ...)
function(zvr_layer name)
    cmake_parse_arguments(ARG "SHARED" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
    if(ARG_SHARED)
        add_library(${name} SHARED ${ARG_SOURCES})
    else()
        add_library(${name} STATIC ${ARG_SOURCES})
    endif()
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    zvr_warnings(${name})
    zvr_unity(${name})
endfunction()

# System libraries (Cairo, the font libraries, SQLite, zlib) as dependencies: linked into whatever links
# them, except a target whose ZVR_SYSTEM_LIBRARIES property is OWN, which brings them itself
# (zvr2-report links their static archives; see host/CMakeLists.txt and cmake/Zvr2Library.cmake).
function(zvr_system_libraries out)
    set(libraries)
    foreach(library IN LISTS ARGN)
        list(APPEND libraries "$<$<NOT:$<STREQUAL:$<TARGET_PROPERTY:ZVR_SYSTEM_LIBRARIES>,OWN>>:${library}>")
    endforeach()
    set(${out} ${libraries} PARENT_SCOPE)
endfunction()

# A layer whose sources are every .cpp below its folder but the one sub-folder EXCLUDE names, which
# builds as a layer of its own: zvr_globbed_layer(NAME [EXCLUDE FOLDER] DEPS ...)
function(zvr_globbed_layer name)
    cmake_parse_arguments(ARG "" "EXCLUDE" "" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${ARG_EXCLUDE}/")
    endif()
    if(NOT sources)
        return()
    endif()
    zvr_layer(${name} SOURCES ${sources} ${ARG_UNPARSED_ARGUMENTS})
endfunction()

# The static archives of Cairo, the font libraries, SQLite and zlib in `out`, or nothing unless the system
# has them all.
function(zvr_system_archives out)
    set(archives)
    foreach(name cairo pixman-1 fontconfig freetype png16 expat brotlidec brotlicommon sqlite3 z)
        find_library(ZVR_STATIC_${name} lib${name}.a)
        if(NOT ZVR_STATIC_${name})
            set(${out} "" PARENT_SCOPE)
            return()
        endif()
        list(APPEND archives ${ZVR_STATIC_${name}})
    endforeach()
    set(${out} ${archives} PARENT_SCOPE)
endfunction()

# Cairo, the font libraries, SQLite and zlib linked into a program from their static archives where the
# system has them all (see cmake/Zvr2Library.cmake); libzvr2 finds them in the program. Pixman's archive
# is linked in too: its thread-local data cannot go into a shared library. Such a program takes the PDF
# writer's shortcuts through them (platform/pdfwriter/LinkedCairo.cpp).
function(zvr_link_system_archives target)
    zvr_system_archives(archives)
    if(NOT archives)
        return()
    endif()
    set_target_properties(${target} PROPERTIES ZVR_SYSTEM_LIBRARIES OWN)
    target_link_libraries(${target} PRIVATE zvr2 ZvrLinkedCairo ${archives} m)
endfunction()
