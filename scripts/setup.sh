#!/usr/bin/env bash
# Installs the Debian packages of packages.txt that are not installed yet.
# Used by run.sh and test.sh; works as root or through sudo.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
missing=()
while read -r pkg; do
  pkg=${pkg%%#*}; pkg=${pkg//[[:space:]]/}
  [ -n "$pkg" ] || continue
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done < "$here/packages.txt"
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installation des paquets manquants : ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
# Another install running (an unattended upgrade, a second checkout's set-up) holds the package
# manager's lock: wait for it rather than fail at once.
apt=(apt-get -q -o DPkg::Lock::Timeout=600)
"${sudo_cmd[@]}" "${apt[@]}" update
"${sudo_cmd[@]}" "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
