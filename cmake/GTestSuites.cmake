# th_add_gtest_suites(<target> TIMEOUT <seconds per case> ENVIRONMENT <var=value>)
# One CTest test per gtest suite of a test program, named after the suite and
# running its cases in one process (--gtest_filter=Suite.*). The suites are
# listed when CTest starts, once the program is built (cmake/GTestSuitesAdd.cmake),
# like gtest_discover_tests(... DISCOVERY_MODE PRE_TEST). A case alone:
#   tests/<program> --gtest_filter=Suite.Case
set(TH_GTEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/GTestSuitesAdd.cmake)

function(th_add_gtest_suites target)
    cmake_parse_arguments(S "" "TIMEOUT;ENVIRONMENT" "" ${ARGN})
    set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites")
    file(GENERATE OUTPUT "${base}_include.cmake" CONTENT
"if(EXISTS [==[$<TARGET_FILE:${target}>]==])
    include([==[${TH_GTEST_SUITES_SCRIPT}]==])
    if(NOT EXISTS [==[${base}.cmake]==] OR
       NOT [==[${base}.cmake]==] IS_NEWER_THAN [==[$<TARGET_FILE:${target}>]==] OR
       NOT [==[${base}.cmake]==] IS_NEWER_THAN [==[${TH_GTEST_SUITES_SCRIPT}]==])
        th_gtest_suites_write([==[$<TARGET_FILE:${target}>]==] [==[${base}.cmake]==] ${S_TIMEOUT}
            [==[${S_ENVIRONMENT}]==])
    endif()
    include([==[${base}.cmake]==])
else()
    add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()
