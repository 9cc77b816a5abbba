# Installs the desktop's files of the program (component "bureau") into PREFIX and checks
# that each one is where the desktop looks for it.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} --component bureau
                RESULT_VARIABLE resultat OUTPUT_VARIABLE sortie ERROR_VARIABLE sortie)
if(NOT resultat EQUAL 0)
  message(FATAL_ERROR "install failed: ${sortie}")
endif()
foreach(f share/applications/mesuriel.desktop share/mime/packages/mesuriel.xml
          share/icons/hicolor/scalable/apps/mesuriel.svg)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
file(STRINGS ${PREFIX}/share/applications/mesuriel.desktop exec REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=mesuriel %F")
  message(FATAL_ERROR "desktop entry: ${exec}")
endif()
message(STATUS "desktop files installed under ${PREFIX}")
