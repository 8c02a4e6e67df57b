# Fails when a source file breaks a spelling rule of docs/ARCHITECTURE.md: QCoro headers are
# included as <QCoro/...>, and no identifier carries a `$`.
file(GLOB_RECURSE sources LIST_DIRECTORIES false
     ${ROOT}/src/*.h ${ROOT}/src/*.cpp ${ROOT}/tests/*.h ${ROOT}/tests/*.cpp
     ${ROOT}/bench/*.h ${ROOT}/bench/*.cpp ${ROOT}/lintel/*.h ${ROOT}/lintel/*.cpp)
set(found "")
foreach(source IN LISTS sources)
  file(STRINGS ${source} lines REGEX "#include <qcoro/|\\$##|\\$[A-Z][A-Za-z0-9_]*Table")
  foreach(line IN LISTS lines)
    file(RELATIVE_PATH name ${ROOT} ${source})
    string(APPEND found "\n  ${name}: ${line}")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "lines against the spelling rules (QCoro includes as <QCoro/...>, no $ in names):${found}")
endif()
