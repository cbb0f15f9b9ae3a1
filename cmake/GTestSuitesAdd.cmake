# Read by CTest before it runs the tests (cmake/GTestSuites.cmake).
#
# th_gtest_suites_write(<program> <ctest file> <seconds per case> <environment>)
# lists the gtest suites of one test program and writes one th_gtest_suite()
# call per suite into the ctest file. Each test runs its suite's cases in one
# process, so a suite starts its servers and browser once, as SetUpTestSuite
# means it to.
function(th_gtest_suites_write program ctest_file seconds_per_case environment)
    execute_process(
        COMMAND "${program}" --gtest_list_tests
        OUTPUT_VARIABLE listing
        ERROR_VARIABLE errors
        RESULT_VARIABLE result
        TIMEOUT 60)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "Cannot list the tests of ${program} (${result}):\n${listing}\n${errors}")
    endif()

    # "Suite." or "Prefix/Suite/0.  # TypeParam = ..." starts a suite; its cases
    # follow indented.
    string(REPLACE ";" "\\;" listing "${listing}")
    string(REPLACE "\n" ";" lines "${listing}")
    set(suites)
    foreach(line IN LISTS lines)
        if(line MATCHES "^([^ #][^ ]*)\\.( +#.*)?$")
            set(suite "${CMAKE_MATCH_1}")
            list(APPEND suites "${suite}")
            set(cases_${suite} 0)
        elseif(line MATCHES "^  [^ ]" AND DEFINED suite)
            math(EXPR cases_${suite} "${cases_${suite}} + 1")
        endif()
    endforeach()

    set(script "")
    foreach(suite IN LISTS suites)
        math(EXPR timeout "${seconds_per_case} * ${cases_${suite}}")
        string(APPEND script "th_gtest_suite([==[${suite}]==] [==[${program}]==] ${cases_${suite}} ${timeout} "
                             "[==[${environment}]==])\n")
    endforeach()
    file(WRITE "${ctest_file}" "${script}")
endfunction()

# th_gtest_suite(<suite> <program> <cases> <timeout> <environment>)
# The CTest test of one suite, named after it; a suite name that another test
# program took already gets the program's name in front ("test_x:Suite").
macro(th_gtest_suite suite program cases timeout environment)
    set(th_test_name "${suite}")
    if(DEFINED "th_gtest_suite_taken_${th_test_name}")
        get_filename_component(th_test_program "${program}" NAME)
        set(th_test_name "${th_test_program}:${suite}")
    endif()
    set("th_gtest_suite_taken_${th_test_name}" TRUE)
    add_test("${th_test_name}" "${program}" "--gtest_filter=${suite}.*")
    # A suite whose every case skipped (the summary ends with the list of the
    # skipped ones) shows as skipped; one failure, or anything printed after the
    # summary, leaves it to the exit code.
    set_tests_properties("${th_test_name}" PROPERTIES TIMEOUT ${timeout} COST ${cases}
        ENVIRONMENT "${environment}"
        SKIP_REGULAR_EXPRESSION "\\[  PASSED  \\] 0 tests\\.\n\\[  SKIPPED \\] [0-9]+ tests?, listed below:\n(\\[  SKIPPED \\] [^\n]*\n)+$")
    if("${suite}" MATCHES "^DISABLED_|/DISABLED_")
        set_tests_properties("${th_test_name}" PROPERTIES DISABLED TRUE)
    endif()
endmacro()
