# Every text of the window that goes through tr() has its Russian translation: lupdate, run over
# the window's sources into a copy of the .ts, leaves no message unfinished.
# cmake -DLUPDATE=... -DSOURCE_DIR=<gui> -DINCLUDE_DIR=<repo> -DTS_FILE=<.ts> -DWORK_DIR=<dir>
#       -P translations_complete.cmake
# (lupdate needs the repository's root to find the headers, whose namespace names the contexts.)
file(MAKE_DIRECTORY ${WORK_DIR})
set(copy ${WORK_DIR}/lexorin_ru.ts)
configure_file(${TS_FILE} ${copy} COPYONLY)
execute_process(COMMAND ${LUPDATE} -no-obsolete -locations none -I ${INCLUDE_DIR} ${SOURCE_DIR}
                        -ts ${copy}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "lupdate failed:\n${output}")
endif()
file(STRINGS ${copy} unfinished REGEX "type=\"unfinished\"")
list(LENGTH unfinished count)
if(count GREATER 0)
    file(READ ${copy} text)
    string(REGEX MATCHALL "<source>[^<]*</source>\n *<translation type=\"unfinished\"" missing
           "${text}")
    string(REPLACE ";" "\n" missing "${missing}")
    message(FATAL_ERROR "${count} texts lack their Russian translation in ${TS_FILE} "
                        "(cmake --build build --target update_translations, then translate):\n"
                        "${missing}")
endif()
message(STATUS "every window text has its Russian translation")
