# The theme's and the receipts' fonts, compiled into a library as the resource ":/kelu/fonts/<family>-<weight>.woff2".
#
# kelu_embed_fonts(<target>)
#   The files come from the npm font packages that scripts/install-deps.sh puts into
#   third_party/fonts. Each family and weight is one font merged from its script subsets (see
#   merge_font.py), named plainly by family with its weight. Needs python3 with fontTools and
#   brotli (Debian: python3-fonttools, python3-brotli).

set(KELU_FONT_DIR ${PROJECT_SOURCE_DIR}/third_party/fonts/node_modules/@fontsource)
# The interface's families, then the receipt families, each with its script subsets (the main one
# first), its name and the weights carried. Receipts draw at 600 and bold at 800; a family without
# those weights carries its nearest ones.
set(KELU_FONT_FAMILIES tajawal poppins rubik ibm-plex-sans-arabic cairo almarai amiri
    noto-naskh-arabic heebo)
set(KELU_FONT_tajawal arabic latin)
set(KELU_FONT_poppins latin latin-ext)
set(KELU_FONT_rubik hebrew latin latin-ext arabic)
set(KELU_FONT_ibm-plex-sans-arabic arabic latin)
set(KELU_FONT_cairo arabic latin)
set(KELU_FONT_almarai arabic latin)
set(KELU_FONT_amiri arabic latin)
set(KELU_FONT_noto-naskh-arabic arabic latin)
set(KELU_FONT_heebo hebrew latin)
set(KELU_FONT_NAME_tajawal Tajawal)
set(KELU_FONT_NAME_poppins Poppins)
set(KELU_FONT_NAME_rubik Rubik)
set(KELU_FONT_NAME_ibm-plex-sans-arabic "IBM Plex Sans Arabic")
set(KELU_FONT_NAME_cairo Cairo)
set(KELU_FONT_NAME_almarai Almarai)
set(KELU_FONT_NAME_amiri Amiri)
set(KELU_FONT_NAME_noto-naskh-arabic "Noto Naskh Arabic")
set(KELU_FONT_NAME_heebo Heebo)
set(KELU_FONT_WEIGHTS_tajawal 400 500 700 800)
set(KELU_FONT_WEIGHTS_poppins 400 500 700 800)
set(KELU_FONT_WEIGHTS_rubik 400 500 700 800)
set(KELU_FONT_WEIGHTS_ibm-plex-sans-arabic 600 700)
set(KELU_FONT_WEIGHTS_cairo 600 800)
set(KELU_FONT_WEIGHTS_almarai 700 800)
set(KELU_FONT_WEIGHTS_amiri 400 700)
set(KELU_FONT_WEIGHTS_noto-naskh-arabic 600 700)
set(KELU_FONT_WEIGHTS_heebo 600 800)

function(kelu_embed_fonts target)
  find_program(KELU_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
  set(can_merge FALSE)
  if(KELU_SYSTEM_PYTHON)
    execute_process(COMMAND ${KELU_SYSTEM_PYTHON} -c "import fontTools.merge, brotli"
                    RESULT_VARIABLE probe OUTPUT_QUIET ERROR_QUIET)
    if(probe EQUAL 0)
      set(can_merge TRUE)
    endif()
  endif()
  if(NOT can_merge)
    message(FATAL_ERROR "the theme fonts need python3-fonttools and python3-brotli "
                        "(run scripts/install-deps.sh)")
  endif()

  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/kelu_fonts)
  file(MAKE_DIRECTORY ${out_dir})
  set(qrc_entries "")
  set(font_files "")
  foreach(family IN LISTS KELU_FONT_FAMILIES)
    foreach(weight IN LISTS KELU_FONT_WEIGHTS_${family})
      set(inputs "")
      foreach(subset IN LISTS KELU_FONT_${family})
        set(file ${KELU_FONT_DIR}/${family}/files/${family}-${subset}-${weight}-normal.woff2)
        if(NOT EXISTS ${file})
          message(FATAL_ERROR "missing font file ${file}: run scripts/install-deps.sh")
        endif()
        list(APPEND inputs ${file})
      endforeach()
      set(output ${out_dir}/${family}-${weight}.woff2)
      add_custom_command(OUTPUT ${output}
        COMMAND ${KELU_SYSTEM_PYTHON} ${PROJECT_SOURCE_DIR}/cmake/merge_font.py
                ${output} "${KELU_FONT_NAME_${family}}" ${weight} ${inputs}
        DEPENDS ${inputs} ${PROJECT_SOURCE_DIR}/cmake/merge_font.py
        COMMENT "Merging font ${family} ${weight}" VERBATIM)
      list(APPEND font_files ${output})
      string(APPEND qrc_entries "    <file>${family}-${weight}.woff2</file>\n")
    endforeach()
  endforeach()

  set(qrc ${out_dir}/kelu_fonts.qrc)
  file(WRITE ${qrc}.in
    "<RCC>\n  <qresource prefix=\"/kelu/fonts\">\n${qrc_entries}  </qresource>\n</RCC>\n")
  configure_file(${qrc}.in ${qrc} COPYONLY)
  set(cpp ${CMAKE_CURRENT_BINARY_DIR}/qrc_kelu_fonts.cpp)
  add_custom_command(OUTPUT ${cpp}
    # rcc writes each file's time into the resource; a fixed time keeps the generated source the
    # same in every clone, so the compiler cache serves it.
    COMMAND ${CMAKE_COMMAND} -E env QT_RCC_SOURCE_DATE_OVERRIDE=1
            $<TARGET_FILE:Qt6::rcc> --name kelu_fonts --output ${cpp} ${qrc}
    DEPENDS ${qrc} ${font_files}
    WORKING_DIRECTORY ${out_dir} VERBATIM)
  set_source_files_properties(${cpp} PROPERTIES SKIP_AUTOGEN ON SKIP_PRECOMPILE_HEADERS ON)
  target_sources(${target} PRIVATE ${cpp})
endfunction()
