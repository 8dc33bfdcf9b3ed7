#!/usr/bin/env bash
# Installs the Debian packages the project needs, and only those that are missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-qpa-plugins libqt6opengl6-dev qt6-charts-dev qt6-translations-l10n
  libjpeg62-turbo-dev fonts-liberation
  libgtest-dev libbenchmark-dev
  xvfb xauth x11-utils xdotool openbox poppler-utils
  qt6-svg-dev desktop-file-utils appstream man-db dpkg-dev file lintian
  libxcb1-dev libxcb-damage0-dev libxcb-xtest0-dev
  locales
  e2fsprogs mount  # a test mounts an ext2 image with whole-second file times
  qt6-gtk-platformtheme  # the report must ignore a desktop theme that needs a display
  libqt6sql6-sqlite libqt6sql6-psql libpq-dev postgresql
  libboost-math-dev libxlsxwriter-dev unzip
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
fi

# The users' locale: the tests of tables, sorting and numbers also run under it.
if ! locale -a 2>/dev/null | grep -qx 'de_DE.utf8'; then
  echo "Generating the locale de_DE.UTF-8"
  "${sudo[@]}" sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen \
    || echo 'de_DE.UTF-8 UTF-8' | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
  "${sudo[@]}" locale-gen >/dev/null
fi
