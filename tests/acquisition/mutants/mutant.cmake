# Writes SORTIE: the assembler's source SOURCE with the change the mutant file MUTANT
# describes. A mutant file holds a comment, then its text to find after a line "@@ avant" and
# what it becomes after a line "@@ apres" (to the end). The text must stand once in the
# source: a mutant that no longer applies fails the build rather than passing unseen.
file(READ "${SOURCE}" source)
file(READ "${MUTANT}" mutant)
string(FIND "${mutant}" "@@ avant\n" a)
string(FIND "${mutant}" "@@ apres\n" b)
if(a EQUAL -1 OR b EQUAL -1 OR b LESS a)
  message(FATAL_ERROR "${MUTANT}: no \"@@ avant\" then \"@@ apres\"")
endif()
math(EXPR debut "${a} + 9")
math(EXPR longueur "${b} - ${debut}")
string(SUBSTRING "${mutant}" ${debut} ${longueur} avant)
math(EXPR debut "${b} + 9")
string(SUBSTRING "${mutant}" ${debut} -1 apres)
string(FIND "${source}" "${avant}" premier)
string(FIND "${source}" "${avant}" dernier REVERSE)
if(premier EQUAL -1 OR NOT premier EQUAL dernier)
  message(FATAL_ERROR "${MUTANT}: its text does not stand once in ${SOURCE}")
endif()
string(REPLACE "${avant}" "${apres}" mutee "${source}")
file(WRITE "${SORTIE}" "${mutee}")
