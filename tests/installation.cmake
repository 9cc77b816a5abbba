# Installs the whole program into PREFIX and checks that the desktop finds it there: the
# program, its help, examples and Arduino sketches beside it, the desktop entry (valid, and
# naming the program by its installed path), the document types and their icons, scalable
# and in bitmaps, and the type database updated so that both kinds of document are known by
# their names.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE resultat OUTPUT_VARIABLE sortie ERROR_VARIABLE sortie)
if(NOT resultat EQUAL 0)
  message(FATAL_ERROR "install failed: ${sortie}")
endif()
set(attendus bin/mesuriel
    share/mesuriel/Aide/Mesuriel.html share/mesuriel/Aide/Mesuriel.pdf
    share/mesuriel/Exemples/Pendule.mw3 share/mesuriel/Arduino/etalon/etalon.ino
    share/applications/mesuriel.desktop share/mime/packages/mesuriel.xml
    share/icons/hicolor/scalable/apps/mesuriel.svg
    share/icons/hicolor/scalable/mimetypes/application-x-mesuriel.svg
    share/icons/hicolor/scalable/mimetypes/application-x-mesuriel+xml.svg)
foreach(taille 48 128 256)
  list(APPEND attendus share/icons/hicolor/${taille}x${taille}/apps/mesuriel.png
       share/icons/hicolor/${taille}x${taille}/mimetypes/application-x-mesuriel.png
       share/icons/hicolor/${taille}x${taille}/mimetypes/application-x-mesuriel+xml.png)
endforeach()
foreach(f IN LISTS attendus)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
# The entry names the installed program by its path: the desktop finds it without the
# prefix's bin/ in its PATH.
file(STRINGS ${PREFIX}/share/applications/mesuriel.desktop exec REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=\"${PREFIX}/bin/mesuriel\" %F")
  message(FATAL_ERROR "desktop entry: ${exec}")
endif()
find_program(valideBureau desktop-file-validate)
if(valideBureau)
  execute_process(COMMAND ${valideBureau} ${PREFIX}/share/applications/mesuriel.desktop
                  RESULT_VARIABLE resultat OUTPUT_VARIABLE sortie ERROR_VARIABLE sortie)
  if(NOT resultat EQUAL 0 OR NOT sortie STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate: ${sortie}")
  endif()
endif()
find_program(majMime update-mime-database)
if(majMime)
  if(NOT EXISTS ${PREFIX}/share/mime/mime.cache)
    message(FATAL_ERROR "the install did not update the type database")
  endif()
  file(MAKE_DIRECTORY ${PREFIX}/vide)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_DIRS=${PREFIX}/share XDG_DATA_HOME=${PREFIX}/vide
                          ${TYPE_MIME} essai.MW3 essai.mxml
                  OUTPUT_VARIABLE types RESULT_VARIABLE resultat)
  if(NOT types STREQUAL "application/x-mesuriel\napplication/x-mesuriel+xml\n")
    message(FATAL_ERROR "document types: ${types}")
  endif()
endif()
# The installed program opens the document it is handed, builds no default document after
# it, and looks for its examples under the prefix. A probe preloaded into it reports what its
# window shows.
if(SONDE)
  set(essai ${PREFIX}/essai)
  file(MAKE_DIRECTORY ${essai}/home)
  file(COPY_FILE ${DOCUMENT} ${essai}/essai.mw3)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen HOME=${essai}/home
                          XDG_CONFIG_HOME=${essai}/home/.config XDG_DATA_HOME=${essai}/home/.local/share
                          LD_PRELOAD=${SONDE} "ASAN_OPTIONS=$ENV{ASAN_OPTIONS}:verify_asan_link_order=0"
                          "UBSAN_OPTIONS=$ENV{UBSAN_OPTIONS}" "LSAN_OPTIONS=$ENV{LSAN_OPTIONS}"
                          ${PREFIX}/bin/mesuriel ${essai}/essai.mw3
                  RESULT_VARIABLE resultat OUTPUT_VARIABLE sortie ERROR_VARIABLE erreurs TIMEOUT 120)
  if(NOT resultat EQUAL 0)
    message(FATAL_ERROR "the installed program ended with ${resultat}: ${sortie}${erreurs}")
  endif()
  foreach(cle titre titre_apres)
    string(REGEX MATCH "${cle}=[^\n]*" ligne "${sortie}")
    if(NOT ligne MATCHES "essai\\.mw3")
      message(FATAL_ERROR "the installed program does not show essai.mw3 (${cle}): ${sortie}")
    endif()
  endforeach()
  string(REGEX MATCH "exemples=[^\n]*" ligne "${sortie}")
  if(NOT ligne STREQUAL "exemples=${PREFIX}/share/mesuriel/Exemples")
    message(FATAL_ERROR "examples looked for elsewhere than under the prefix: ${sortie}")
  endif()
endif()
message(STATUS "program installed under ${PREFIX}")
