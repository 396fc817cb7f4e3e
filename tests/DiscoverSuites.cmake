cmake_minimum_required(VERSION 3.25)
# Writes one ctest entry per test suite of the test program (run as a script
# after every link of the test program).
#
# In: TEST_EXECUTABLE, WORKING_DIRECTORY, RESULTS_DIRECTORY, ALL_E2E (ON for
# the program whose suites all run the real executable), SERIAL_SUITES (the
# suites that must run alone), CAMPAIGN_SUITES (the suites that play the whole
# campaign) and OUTPUT, the file to write.
execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIRECTORY}"
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE status
  TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${status}):\n${errors}\n${listing}")
endif()

# A suite line is "Suite." (with "  # TypeParam = ..." for a typed suite);
# its tests follow, indented.
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z0-9_/]+)\\.")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(count_${suite} 0)
  elseif(line MATCHES "^  [A-Za-z0-9_/]+" AND suite)
    math(EXPR count_${suite} "${count_${suite}} + 1")
  endif()
endforeach()
list(LENGTH suites suiteCount)
if(suiteCount EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} lists no tests:\n${listing}")
endif()

set(content "# Generated from ${TEST_EXECUTABLE} --gtest_list_tests; do not edit.\n")
foreach(suite IN LISTS suites)
  string(REPLACE "/" "_" resultName "${suite}")
  set(serial "")
  set(cost ${count_${suite}})
  if(ALL_E2E)
    set(label e2e)
    set(timeout 900)
    # The end-to-end suites run one after another and mostly wait on the
    # program's own clock: started first, they run beside the rest instead
    # of after it.
    set(cost 1000000)
    # One program under its own display at a time: two software-rendered
    # games side by side starve each other on a small machine.
    set(serial " RESOURCE_LOCK e2e")
  elseif(suite IN_LIST CAMPAIGN_SUITES)
    # One long game each: started first, they run beside the rest.
    set(label campaign)
    set(timeout 1800)
    set(cost 1000000)
  elseif(suite IN_LIST SERIAL_SUITES)
    set(label serial)
    set(timeout 300)
    set(serial " RUN_SERIAL TRUE")
  else()
    set(label unit)
    # A hang guard: the test command runs these at a low priority beside the
    # end-to-end suites, and on two processors a suite may wait minutes.
    set(timeout 900)
  endif()
  string(APPEND content
    "add_test([==[${suite}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==]"
    " [==[--gtest_output=xml:${RESULTS_DIRECTORY}/${resultName}.xml]==])\n"
    "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==]"
    " LABELS ${label} TIMEOUT ${timeout} COST ${cost}${serial})\n")
endforeach()
file(WRITE "${OUTPUT}" "${content}")
