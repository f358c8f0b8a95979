#!/usr/bin/env bash
# Installs the Debian packages of tools/packages.txt that are missing (as root), plus ccache when available.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
missing=()
while read -r pkg; do
  [[ -z "$pkg" || "$pkg" == \#* ]] && continue
  dpkg -s "$pkg" >/dev/null 2>&1 || missing+=("$pkg")
done < "$here/packages.txt"
want_ccache=0
command -v ccache >/dev/null 2>&1 || want_ccache=1
if (( ${#missing[@]} > 0 || want_ccache )); then
  if [[ $(id -u) -ne 0 ]]; then
    (( ${#missing[@]} > 0 )) && { echo "missing packages: ${missing[*]} (run as root to install)" >&2; exit 1; }
    exit 0
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  (( ${#missing[@]} > 0 )) && apt-get install -y -qq "${missing[@]}"
  (( want_ccache )) && { apt-get install -y -qq ccache || echo "ccache not available; building without it"; }
fi
exit 0
