# Registers one GoogleTest program with ctest: one entry, <prefix>/entier, runs the whole
# program in one process (the sanitizers and Qt start once for all its tests), its tests in an
# order drawn from a fixed seed, so that a test leaving a setting changed for a later one
# fails here; the output names the failed tests. The tests listed in ISOLES keep an entry of
# their own, each in a fresh process ("Suite.*" there: every test of the suite), and are left
# out of the whole program's entry.
#
# Run by ctest (TEST_INCLUDE_FILES) when the program is newer than the list it last wrote:
#   cmake -DPROGRAMME=<exe> -DNOM=<prefix> -DSORTIE=<ctest file> -DISOLES=<Suite.Test;...>
#         -DPROPRIETES=<file of set_tests_properties arguments> -P suites.cmake
execute_process(COMMAND "${PROGRAMME}" --gtest_list_tests
                OUTPUT_VARIABLE liste ERROR_VARIABLE erreurs RESULT_VARIABLE resultat TIMEOUT 120)
if(NOT resultat EQUAL 0)
  message(FATAL_ERROR "${PROGRAMME} --gtest_list_tests: ${resultat}\n${liste}${erreurs}")
endif()

file(READ "${PROPRIETES}" proprietes)
# ctest includes the lists of every program in one scope: start from empty ones.
set(isoles_trouves "")
string(REPLACE "\n" ";" lignes "${liste}")
set(suite "")
foreach(ligne IN LISTS lignes)
  # "Suite." or "Prefixe/Suite/0.  # TypeParam = …", then its tests indented by two spaces.
  string(REGEX REPLACE "  #.*$" "" ligne "${ligne}")
  if(ligne MATCHES "^([^ ].*)\\.$")
    set(suite "${CMAKE_MATCH_1}")
  elseif(ligne MATCHES "^  ([^ ]+)$" AND suite)
    set(test "${suite}.${CMAKE_MATCH_1}")
    list(FIND ISOLES "${test}" place)
    list(FIND ISOLES "${suite}.*" suite_isolee)
    if(NOT place EQUAL -1 OR NOT suite_isolee EQUAL -1)
      list(APPEND isoles_trouves "${test}")
    endif()
  endif()
endforeach()

set(script "")
# The entry nom running the tests of filtre, with the program's other arguments given after.
macro(entree nom filtre)
  set(autres "")
  foreach(argument IN ITEMS ${ARGN})
    string(APPEND autres " [==[${argument}]==]")
  endforeach()
  string(APPEND script "add_test([==[${NOM}/${nom}]==] [==[${PROGRAMME}]==] [==[--gtest_filter=${filtre}]==]${autres})\n"
                       "set_tests_properties([==[${NOM}/${nom}]==] PROPERTIES ${proprietes})\n")
endmacro()
foreach(test IN LISTS isoles_trouves)
  entree("${test}" "${test}")
endforeach()
set(filtre "*")
if(isoles_trouves)
  list(JOIN isoles_trouves ":" exclus)
  string(APPEND filtre "-${exclus}")
endif()
entree("entier" "${filtre}" --gtest_shuffle --gtest_random_seed=1)
file(WRITE "${SORTIE}" "${script}")
