#!/bin/sh
# The commit-msg hook counts characters, not bytes, under any locale: a French subject of 72
# characters passes, one of 73 is refused, and so for each line of the body; a change of src/
# needs a body. Git's comment lines and what commit -v puts below its scissors are no part of
# the message. A merge's message goes through the hook too.
set -u
crochet=$1
dossier=$(mktemp -d)
trap 'rm -rf "$dossier"' EXIT
echec=0
essaie() { # attendu (0 or 1), message
  printf '%s\n' "$2" > "$dossier/message"
  (cd "$dossier" && LANG=C LC_ALL=C sh -c "bash '$crochet' message" >/dev/null 2>&1)
  obtenu=$?
  [ "$obtenu" -ne 0 ] && obtenu=1
  if [ "$obtenu" -ne "$1" ]; then
    echo "attendu $1, obtenu $obtenu : $2"
    echec=1
  fi
}
soixanteDouze="Sauvegarde : la copie de récupération n'est rendue qu'à son propriétaire"
ciseaux="# ------------------------ >8 ------------------------"
essaie 0 "$soixanteDouze"
essaie 1 "${soixanteDouze}é"
essaie 0 "Écrit la même chose, deux fois moins longue"
essaie 0 "Sujet

$soixanteDouze
Une ligne courte"
essaie 1 "Sujet

Une ligne courte
${soixanteDouze}é"
essaie 1 "Sujet

${soixanteDouze}é

Une ligne courte"
essaie 0 "Sujet

# Une ligne de commentaire de git, qui ne fait pas partie du message : ${soixanteDouze}"
essaie 0 "Sujet

Une ligne courte
$ciseaux
diff --git a/src/x.cpp b/src/x.cpp
+    $soixanteDouze $soixanteDouze"

# A merge: git merge runs the hook on its message, with or without --edit.
depot="$dossier/depot"
mkdir "$dossier/crochets"
cp "$crochet" "$dossier/crochets/commit-msg" && chmod +x "$dossier/crochets/commit-msg"
git init -q -b principale "$depot"
git() { command git -C "$depot" -c user.name=Essai -c user.email=essai@exemple.org \
  -c core.hooksPath="$dossier/crochets" "$@"; }
git commit -q --allow-empty -m "Départ"
git checkout -q -b branche
echo a > "$depot/a" && git add a && git commit -q -m "Ajoute a"
git checkout -q principale
echo b > "$depot/b" && git add b && git commit -q -m "Ajoute b"
if LANG=C LC_ALL=C git merge -q branche -m "Fusion de la branche" -m "${soixanteDouze}é" >/dev/null 2>&1 ||
   [ "$(git rev-list --count --merges HEAD)" -ne 0 ]; then
  echo "une fusion dont une ligne du corps a 73 caractères est acceptée"
  echec=1
fi
git merge --abort >/dev/null 2>&1
if ! LANG=C LC_ALL=C git merge -q branche -m "Fusion de la branche" -m "$soixanteDouze" >/dev/null 2>&1 ||
   [ "$(git rev-list --count --merges HEAD)" -ne 1 ]; then
  echo "une fusion dont les lignes du corps ont 72 caractères est refusée"
  echec=1
fi
exit $echec
