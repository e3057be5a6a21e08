# Runs each test executable's --gtest_list_tests and fails when a listed name
# shows a case's raw bytes ("N-byte object <…>"): such names change from
# build to build. Every parametrised case needs a PrintTo or a name.
# EMULATOR, when given, runs the executables (wine for a Windows build).
foreach(binary IN LISTS BINARIES)
  execute_process(COMMAND ${EMULATOR} ${binary} --gtest_list_tests
                  OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${binary} could not list its tests")
  endif()
  string(REGEX MATCHALL "[^\n]*-byte object[^\n]*" raw "${listing}")
  if(raw)
    list(GET raw 0 first)
    message(FATAL_ERROR "${binary} lists a case by its raw bytes:\n${first}")
  endif()
endforeach()
