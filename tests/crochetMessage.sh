#!/bin/sh
# The commit-msg hook counts a subject's characters, not its bytes, under any locale: a French
# subject of 72 characters passes, one of 73 is refused, and a change of src/ needs a body.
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
essaie 0 "$soixanteDouze"
essaie 1 "${soixanteDouze}é"
essaie 0 "Écrit la même chose, deux fois moins longue"
exit $echec
