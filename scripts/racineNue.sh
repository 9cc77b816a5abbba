#!/usr/bin/env bash
# Runs the README's two commands on a fresh Debian machine, as a newcomer's would be: a bare
# bookworm root (debootstrap's minbase, then git, ca-certificates and sudo only), into which
# the current commit is cloned. Whatever packages.txt forgets, or that only the usual machines
# happen to have, shows there.
#
# Usage, as root:
#   scripts/racineNue.sh [test]   CI=true ./test.sh in the root (the default)
#   scripts/racineNue.sh run      ./run.sh offscreen in the root: waits until the main window
#                                 has been painted, checks the program still runs, stops it
#   scripts/racineNue.sh efface   removes the root (its first set-up installs packages.txt
#                                 there: remove it to try a bare one again)
# Settings (environment):
#   MESURIEL_RACINE  the root's folder, made if absent and kept (/var/tmp/mesuriel-racine)
#   MESURIEL_MIROIR  the Debian mirror debootstrap fetches from (http://deb.debian.org/debian)
#   MESURIEL_CHEMIN  where the clone goes in the root (this checkout's own path: a compiler
#                    cache keyed on the folder then hits)
#   MESURIEL_CCACHE  a compiler cache folder of this machine lent to the root (none)
#   MESURIEL_CPUS    the processors the commands run on, as taskset takes them (all)
set -euo pipefail
depot=$(cd "$(dirname "$0")/.." && pwd)
racine=${MESURIEL_RACINE:-/var/tmp/mesuriel-racine}
miroir=${MESURIEL_MIROIR:-http://deb.debian.org/debian}
chemin=${MESURIEL_CHEMIN:-$depot}
action=${1:-test}

[ "$(id -u)" -eq 0 ] || { echo "racineNue.sh : à lancer en root (debootstrap, mount, chroot)." >&2; exit 1; }
case $action in test|run|efface) ;; *) echo "Usage : $0 [test|run|efface]" >&2; exit 2;; esac

# Whatever is mounted below the root (the bound /proc, /sys, /dev, the lent cache).
montes() { awk -v r="$racine/" 'index($2, r) == 1 { print $2 }' /proc/self/mounts | sort -r; }

if [ "$action" = efface ]; then
  if [ -n "$(montes)" ]; then echo "racineNue.sh : des dossiers sont encore montés dans $racine." >&2; exit 1; fi
  rm -rf --one-file-system "$racine"
  exit 0
fi

demonte() { montes | while read -r m; do umount -l "$m"; done; }
trap demonte EXIT

# The bare root: made once, marked when whole.
if [ ! -e "$racine/etc/racineNue-prete" ]; then
  command -v debootstrap >/dev/null || { echo "racineNue.sh : installer debootstrap (apt-get install debootstrap)." >&2; exit 1; }
  [ -e "$racine/etc/debian_version" ] || debootstrap --variant=minbase bookworm "$racine" "$miroir"
fi
mount -t proc proc "$racine/proc"
mount --rbind /sys "$racine/sys" && mount --make-rslave "$racine/sys"
mount --bind /dev "$racine/dev"
mount --bind /dev/pts "$racine/dev/pts"
dans() { chroot "$racine" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
           TERM=dumb DEBIAN_FRONTEND=noninteractive "$@"; }
if [ ! -e "$racine/etc/racineNue-prete" ]; then
  dans apt-get -q update
  dans apt-get -q install -y git ca-certificates sudo
  touch "$racine/etc/racineNue-prete"
fi
if [ -n "${MESURIEL_CCACHE:-}" ]; then
  mkdir -p "$racine/root/.cache/ccache"
  mount --bind "$MESURIEL_CCACHE" "$racine/root/.cache/ccache"
fi

# A clean clone of the current commit (what is not committed is not in it). A clone this
# script made before is replaced; any other folder there is left alone.
clone=$racine$chemin
if [ -e "$clone" ]; then
  [ -e "$clone/.git/racineNue" ] || { echo "racineNue.sh : $clone existe et n'est pas un clone de ce script." >&2; exit 1; }
  rm -rf --one-file-system "$clone"
fi
commit=$(git -C "$depot" rev-parse HEAD)
mkdir -p "$(dirname "$clone")"
git clone -q --no-local --no-checkout "$depot" "$clone"
git -C "$clone" checkout -q --detach "$commit"
touch "$clone/.git/racineNue"
echo "racineNue.sh : $commit cloné dans $racine ($chemin)"

cpus=()
[ -n "${MESURIEL_CPUS:-}" ] && cpus=(taskset -c "$MESURIEL_CPUS")

if [ "$action" = test ]; then
  "${cpus[@]}" chroot "$racine" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    LANG=C.UTF-8 TERM=dumb CI=true bash -c 'cd "$1" && ./test.sh' racineNue "$chemin"
  exit
fi

# run: the program draws its main window offscreen; Qt's painting log says when the window's
# contents were flushed to it. run.sh ends by exec-ing the program, so the process started
# here becomes the program.
journal=$(mktemp /tmp/racineNue-run.XXXXXX)
"${cpus[@]}" chroot "$racine" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
  LANG=C.UTF-8 TERM=dumb QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='qt.widgets.painting=true' \
  bash -c 'cd "$1" && exec ./run.sh' racineNue "$chemin" >"$journal" 2>&1 &
programme=$!
attente=0  # seconds the program has run without drawing its window
until grep -q 'Flushing .* of TFMesurielMain' "$journal"; do
  if ! kill -0 "$programme" 2>/dev/null || [ "$attente" -ge 60 ]; then
    grep -v '^qt\.widgets\.painting' "$journal" | tail -30
    kill "$programme" 2>/dev/null || true
    echo "racineNue.sh : ./run.sh n'a pas montré sa fenêtre (journal : $journal)." >&2
    exit 1
  fi
  [ "$(cat "/proc/$programme/comm" 2>/dev/null)" = mesuriel ] && attente=$((attente + 1))
  sleep 1
done
sleep 3
if ! kill -0 "$programme" 2>/dev/null || [ "$(cat "/proc/$programme/comm")" != mesuriel ]; then
  echo "racineNue.sh : le programme ne tourne plus après avoir montré sa fenêtre (journal : $journal)." >&2
  exit 1
fi
echo "racineNue.sh : ./run.sh a montré la fenêtre principale ($(grep -c 'Flushing .* of TFMesurielMain' "$journal") affichages) ; arrêt du programme."
kill "$programme"
wait "$programme" || true
rm -f "$journal"
