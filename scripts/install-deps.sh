#!/usr/bin/env bash
# Installs the Debian packages the build needs, and nothing when all are there.
# Extra packages may be named as arguments (the screenshot script adds xvfb...).
set -euo pipefail

packages=(qt6-base-dev qt6-translations-l10n nlohmann-json3-dev libuchardet-dev libarchive-dev libfontconfig-dev pkgconf cmake ninja-build g++ "$@")
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
