cmake_minimum_required(VERSION 3.25)

# Fails when a file of FOLDER includes a header of the project from a folder that is neither
# FOLDER itself nor one of USES. System and toolkit headers (<...>) are not checked, nor headers
# named without a folder (files generated beside the sources).
set(allowed ${FOLDER} ${USES})
set(offences "")
foreach(file ${FILES})
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" included "${line}")
    get_filename_component(includedFolder "${included}" DIRECTORY)
    if(includedFolder AND NOT includedFolder IN_LIST allowed)
      file(RELATIVE_PATH shown ${CMAKE_CURRENT_LIST_DIR}/.. ${file})
      string(APPEND offences "\n  ${shown}: ${included}")
    endif()
  endforeach()
endforeach()
if(offences)
  string(REPLACE ";" ", " shownAllowed "${allowed}")
  message(FATAL_ERROR "${FOLDER} may include only from ${shownAllowed}:${offences}")
endif()
file(TOUCH ${STAMP})
