#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need.
# Quick when everything is already there: apt-get runs only for what is missing.
set -euo pipefail

PACKAGES=(
  cmake g++ ninja-build ccache pkg-config clang-format
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libqt6svg6
  libgl-dev libsqlite3-dev libsodium-dev libpq-dev postgresql postgresql-plperl-15
  libxlsxwriter-dev unzip dpkg-dev desktop-file-utils appstream
  poppler-utils xvfb xauth fonts-liberation fonts-liberation2 libqt6sql6-sqlite
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Instalando pacotes: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
