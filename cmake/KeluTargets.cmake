# Helpers shared by every area of the tree.
#
# kelu_library(<name> DIRS <dir>... [TOP <dir>...] [QT] [DEPS <target>...])
#   One library per area; its sources are every .cpp/.h under the given folders, so adding a
#   file needs no edit here. TOP folders give only the files directly in them, not those of
#   their subfolders (which are libraries of their own). QT areas share one precompiled header
#   of the Qt basics.
#   The library exposes only its own folders: its include root (build/include/<name>) holds one
#   link per folder (build/include/kelu_core/core -> src/core), and the roots travel up through
#   the PUBLIC links of DEPS; a TOP folder's files are linked one by one. A file can thus include
#   its own area and the areas below it, and an include of an area above fails the build.
# kelu_tests(<name> DIRS <dir>... [EXCLUDE <dir>...] DEPS <target>... [PURE])
#   One GoogleTest program per area, each test registered with CTest; EXCLUDE leaves out
#   subfolders that are programs of their own. Tests of Qt-free code
#   (PURE) use GoogleTest's own main; the others get the support library's main, which starts a
#   QApplication on the offscreen platform. KELU_BUILD_DIR is "." (the test mains enter the build
#   folder first), so no compile command names the clone's folder and the compiler cache serves
#   clones in other folders.
# kelu_group_sources(<target>)
#   Compiles an area's .cpp files in groups of at most KELU_GROUP_SIZE, each group one
#   translation unit that includes its files by a path relative to the build folder, so a clone in
#   another folder makes the same units and hits the same cache entries. A group parses the shared
#   headers and makes their inline code once instead of once per file, which halves the cold
#   build. Files share names freely (a test file keeps its `Case` and `openDb` in an unnamed
#   namespace, a library file its helpers): cmake/group_sources.py reads the names each file keeps
#   to itself and puts each file into the first group that has room and none of them. The files
#   that await are grouped apart from the others (the co_await check parses only groups that
#   await). A clash it
#   cannot see fails the compile naming both files; a rename or KELU_ALONE mends it (re-run cmake
#   after a file takes a new name, so the grouping sees it). Text tables, and a file whose source
#   property KELU_ALONE is set, are compiled on their own, and so is a file with compile
#   definitions or options of its own. The grouping runs at the end of the folder's list file, so
#   properties set after the area count.

# The project's own code builds without a warning, and a new one fails the build (third-party
# headers come in as system headers, which warn nothing). Two of g++ 12's warnings are off, as
# they are about what the compiler makes, not what the code says:
# - subobject-linkage: the frame g++ makes for a coroutine lambda in an unnamed namespace has no
#   linkage of its own, and g++ 12 then reports it as used by a type with external linkage;
# - missing-field-initializers: a braced or designated initializer that leaves members to their
#   default member initializers is how the code fills its option and row structs; g++ 12 warns
#   even for designated ones, which later releases of g++ no longer do.
option(KELU_WARNINGS_AS_ERRORS "Fail the build on a warning of the project's own code" ON)
set(KELU_WARNINGS -Wall -Wextra -Wno-subobject-linkage -Wno-missing-field-initializers)
if(KELU_WARNINGS_AS_ERRORS)
  list(APPEND KELU_WARNINGS -Werror)
endif()
# The test programs' own files are compiled without optimisation: most of their compile time is
# the optimiser's (about half of a cold build on two cores), and what they run is the libraries'
# code, which stays optimised. They share a precompiled header made the same way (kelu_test_pch).
set(KELU_TEST_OPTIMISATION -O0)
# A test's time limit is its usual one times this: the sanitizer build runs the same tests some
# times slower (scripts/sanitize.sh sets it).
set(KELU_TEST_TIMEOUT_SCALE 1 CACHE STRING "Factor of every test's time limit")
math(EXPR KELU_TEST_TIMEOUT "120 * ${KELU_TEST_TIMEOUT_SCALE}")
math(EXPR KELU_LONG_TEST_TIMEOUT "600 * ${KELU_TEST_TIMEOUT_SCALE}")
option(KELU_GROUPED "Compile each area's files in groups" ON)
# Thirty-two files a unit: each unit parses the shared headers and makes (and at -O2 optimises)
# their inline code once, a fixed cost of 5 to 15 CPU-seconds; two units made as one took 22 to
# 25 % less CPU than apart. Larger units rebuild more for a one-file change, which the cache hides.
set(KELU_GROUP_SIZE 32 CACHE STRING "Files per translation unit of a grouped area")

function(kelu_group_sources target)
  if(NOT KELU_GROUPED)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(cpps)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    get_source_file_property(alone ${source} KELU_ALONE)
    # A file with flags of its own keeps them only in a unit of its own.
    get_source_file_property(defines ${source} COMPILE_DEFINITIONS)
    get_source_file_property(options ${source} COMPILE_OPTIONS)
    get_source_file_property(generated ${source} GENERATED)
    get_source_file_property(ownHeaders ${source} SKIP_PRECOMPILE_HEADERS)
    # A text table expands the same row names (kRows, k_<key>) as every other table. A file
    # the build makes (generated, or not there yet) is never read here.
    if(generated OR NOT EXISTS ${source})
      continue()
    endif()
    file(STRINGS ${source} table REGEX "^KELU_TEXT_ROWS\\(" LIMIT_COUNT 1)
    if(NOT alone AND NOT table AND NOT defines AND NOT options AND NOT ownHeaders)
      list(APPEND cpps ${source})
    endif()
  endforeach()
  list(SORT cpps)
  list(LENGTH cpps count)
  if(count LESS 2)
    return()
  endif()
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/groups/${target})
  find_program(KELU_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
  execute_process(COMMAND ${KELU_SYSTEM_PYTHON} ${PROJECT_SOURCE_DIR}/cmake/group_sources.py
                          ${dir} ${KELU_GROUP_SIZE} ${cpps}
                  OUTPUT_VARIABLE units OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE packed)
  if(NOT packed EQUAL 0)
    message(FATAL_ERROR "cmake/group_sources.py failed for ${target}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${PROJECT_SOURCE_DIR}/cmake/group_sources.py)
  string(REPLACE "\n" ";" units "${units}")
  set_source_files_properties(${cpps} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE ${units})
endfunction()

function(kelu_library name)
  cmake_parse_arguments(ARG "QT" "" "DIRS;TOP;DEPS" ${ARGN})
  set(files)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
    list(APPEND files ${found})
  endforeach()
  set(top_files)
  foreach(dir IN LISTS ARG_TOP)
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    list(APPEND top_files ${found})
  endforeach()
  list(APPEND files ${top_files})
  if(NOT files)
    # An area that has no code yet still links, so the targets above it need no change.
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${stub} "// This area has no code yet.\nnamespace {}\n")
    list(APPEND files ${stub})
  endif()
  add_library(${name} STATIC ${files})
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  foreach(dir IN LISTS ARG_DIRS)
    get_filename_component(parent ${root}/${dir} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${dir} ${root}/${dir} SYMBOLIC)
  endforeach()
  foreach(file IN LISTS top_files)
    file(RELATIVE_PATH relative ${CMAKE_CURRENT_SOURCE_DIR} ${file})
    get_filename_component(parent ${root}/${relative} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${file} ${root}/${relative} SYMBOLIC)
  endforeach()
  target_include_directories(${name} PUBLIC ${root})
  target_compile_options(${name} PRIVATE ${KELU_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  if(ARG_QT)
    target_precompile_headers(${name} REUSE_FROM kelu_pch)
  else()
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  endif()
  # At the end of the folder's list file, so the properties its sources get later count.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL kelu_group_sources ${name})")
endfunction()

function(kelu_tests name)
  cmake_parse_arguments(ARG "PURE" "" "DIRS;EXCLUDE;DEPS" ${ARGN})
  set(files)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    list(APPEND files ${found})
  endforeach()
  foreach(dir IN LISTS ARG_EXCLUDE)
    list(FILTER files EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${dir}/")
  endforeach()
  # The program fixtures are a library of their own (tests/CMakeLists.txt).
  if(KELU_PROGRAM_FIXTURES)
    list(REMOVE_ITEM files ${KELU_PROGRAM_FIXTURES})
  endif()
  if(NOT files)
    return()
  endif()
  add_executable(${name} ${files})
  cmake_language(EVAL CODE "cmake_language(DEFER CALL kelu_group_sources ${name})")
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${name} PRIVATE ${KELU_WARNINGS} ${KELU_TEST_OPTIMISATION})
  if(ARG_PURE)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} kelu_test_support GTest::gtest GTest::gmock)
    target_precompile_headers(${name} REUSE_FROM kelu_test_pch)
  endif()
  target_compile_definitions(${name} PRIVATE
    KELU_BUILD_DIR=".")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  include(GoogleTest)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT ${KELU_TEST_TIMEOUT})
endfunction()
