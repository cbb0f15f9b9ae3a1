# Compiler settings shared by every target.

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "" FORCE)
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    # Precompiled headers and ccache get on only with these relaxations.
    set(CMAKE_CXX_COMPILER_LAUNCHER
        ${CMAKE_COMMAND} -E env "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
        ${CCACHE_PROGRAM})
endif()

add_compile_options(-Wall -Wextra)
option(TH_WERROR "Treat compiler warnings as errors (the test build)" OFF)
if(TH_WERROR)
    add_compile_options(-Werror)
endif()
add_compile_definitions(QT_NO_CAST_FROM_BYTEARRAY QT_NO_URL_CAST_FROM_STRING QT_USE_QSTRINGBUILDER)
# The application's own code never converts between 8-bit text and QString
# implicitly (src/CMakeLists.txt); tests and benchmarks may write plain literals.
set(TH_STRICT_STRING_DEFINITIONS QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)

if(TH_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# ThreadSanitizer: a build of its own (build-tsan), not part of the test command.
# The test mains read tests/support/tsan.supp (TH_TSAN_SUPPRESSIONS).
option(TH_TSAN "Build with ThreadSanitizer (not together with TH_SANITIZE)" OFF)
if(TH_TSAN)
    if(TH_SANITIZE OR TH_BUILD_FUZZ)
        message(FATAL_ERROR "TH_TSAN cannot be combined with TH_SANITIZE or TH_BUILD_FUZZ")
    endif()
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
    add_compile_definitions(TH_TSAN_SUPPRESSIONS="${PROJECT_SOURCE_DIR}/tests/support/tsan.supp")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/GTestSuites.cmake)

# lld links the ~60 sanitized test programs in a fraction of the default
# linker's time and I/O.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld TH_HAVE_LLD)
if(TH_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
endif()

# A test executable linked to the test support of its tree (GUI or core).
function(th_add_test_executable name gui)
    add_executable(${name} ${ARGN})
    if(gui)
        target_link_libraries(${name} PRIVATE th_test_support_gui tallyhouse_gui)
    else()
        target_link_libraries(${name} PRIVATE th_test_support tallyhouse_core)
    endif()
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    # CTest starts each test program once per suite. As a position-independent
    # executable, a sanitized test program spends most of a second of each start
    # applying millions of load-time relocations (mostly the sanitizers' data);
    # linked at a fixed address it has none of them. The code stays
    # position-independent, as Qt requires.
    target_link_options(${name} PRIVATE -no-pie)
endfunction()

# th_add_gtest(<name> SOURCES ... LIBS ... [GUI])
# One GoogleTest executable run by CTest. GUI tests run on the offscreen platform.
function(th_add_gtest name)
    cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS" ${ARGN})
    th_add_test_executable(${name} "${T_GUI}" ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS})
    # Sanitizer options and leak suppressions are compiled into the test mains
    # (tests/support), so a test behaves the same when run by hand. One CTest
    # test per suite (cmake/GTestSuites.cmake): a sanitized test program takes
    # seconds of CPU to start, and a suite starts its servers once.
    th_add_gtest_suites(${name} TIMEOUT 300 ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endfunction()

# A test executable run whole by one CTest test under tests/support/with_keyring.sh:
# KEYRING running gives it a real Secret Service (gnome-keyring-daemon on a
# private session bus, started once for the executable), KEYRING none no
# session bus at all.
function(th_add_keyring_test name)
    cmake_parse_arguments(T "GUI" "KEYRING" "SOURCES;LIBS" ${ARGN})
    th_add_test_executable(${name} "${T_GUI}" ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS})
    add_test(NAME ${name} COMMAND sh ${PROJECT_SOURCE_DIR}/tests/support/with_keyring.sh ${T_KEYRING}
             $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT 300)
endfunction()

if(TH_BUILD_FUZZ)
    # Instrument the library code that the fuzz targets drive.
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                        -fsanitize-coverage-ignorelist=${PROJECT_SOURCE_DIR}/fuzz/coverage-ignore.txt)
    add_link_options(-fsanitize=address,undefined)
endif()
