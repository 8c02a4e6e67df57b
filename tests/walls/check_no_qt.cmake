# Checks that a program needs no Qt library at run time (its dynamic section names none): the
# Qt-free areas and their tests link nothing of Qt, not even through a library below them.
#   cmake -DREADELF=… -DPROGRAM=… -P check_no_qt.cmake
execute_process(COMMAND "${READELF}" -d "${PROGRAM}" RESULT_VARIABLE status OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${PROGRAM}:\n${err}")
endif()
string(REGEX MATCHALL "\\[libQt[^]]*\\]" qt "${out}")
if(qt)
  message(FATAL_ERROR "${PROGRAM} links Qt: ${qt}")
endif()
