# Compiles one line, #include "<HEADER>", with the include paths, definitions and options a
# library's own files get (FLAGS, a response file), and checks the outcome:
#   EXPECT=blocked  the header must not be found: the library cannot see that area
#   EXPECT=visible  the line must preprocess: every header it reaches is found with those flags,
#                   so the flags are right and the area is the library's own
# Preprocessing is enough for either outcome (whether a header compiles is the build's business)
# and costs a fifth of parsing Qt's headers.
# Run by CTest:  cmake -DCOMPILER=… -DFLAGS=… -DHEADER=… -DEXPECT=… -DWORK=… -P check_include.cmake
file(MAKE_DIRECTORY "${WORK}")
set(probe "${WORK}/probe.cpp")
file(WRITE "${probe}" "#include \"${HEADER}\"\n")
# A library without definitions leaves a bare "-D" line in the response file.
file(STRINGS "${FLAGS}" lines)
list(FILTER lines EXCLUDE REGEX "^-[DI]$|^ *$")
list(JOIN lines "\n" flags)
file(WRITE "${WORK}/flags.rsp" "${flags}\n")
execute_process(COMMAND "${COMPILER}" -std=c++20 -fPIC -E "@${WORK}/flags.rsp" "${probe}" -o /dev/null
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(EXPECT STREQUAL "blocked")
  if(status EQUAL 0)
    message(FATAL_ERROR "\"${HEADER}\" compiled: the wall is open")
  endif()
  string(FIND "${err}" "${HEADER}: No such file or directory" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the probe failed, but not for want of \"${HEADER}\":\n${err}")
  endif()
elseif(EXPECT STREQUAL "visible")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "\"${HEADER}\" does not preprocess with the library's flags:\n${err}")
  endif()
else()
  message(FATAL_ERROR "EXPECT is blocked or visible, not \"${EXPECT}\"")
endif()
