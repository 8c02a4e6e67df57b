# Fails when a source file breaks a spelling rule of docs/ARCHITECTURE.md: QCoro headers are
# included as <QCoro/...>, no identifier carries a `$`, and the program's own files live in
# namespace kelu.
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
file(GLOB_RECURSE own LIST_DIRECTORIES false
     ${ROOT}/src/*.h ${ROOT}/src/*.cpp ${ROOT}/tests/*.h ${ROOT}/tests/*.cpp
     ${ROOT}/bench/*.h ${ROOT}/bench/*.cpp)
list(FILTER own EXCLUDE REGEX "/src/runner/plugin_registrar_c_api\\.h$")
foreach(source IN LISTS own)
  file(STRINGS ${source} opens REGEX "^(namespace kelu( |::|$)|using namespace kelu;)")
  if(NOT opens)
    file(RELATIVE_PATH name ${ROOT} ${source})
    string(APPEND found "\n  ${name}: outside namespace kelu")
  endif()
endforeach()
if(found)
  message(FATAL_ERROR "lines against the spelling rules (QCoro includes as <QCoro/...>, no $ in names, namespace kelu):${found}")
endif()
