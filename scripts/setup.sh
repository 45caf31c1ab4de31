#!/usr/bin/env bash
# Installs every Debian package that building, running and testing need; skips what is there.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libwxgtk3.2-dev wx-common libgtk-3-dev libtinyxml-dev libboost-dev libexpat1-dev
  libgtest-dev libgmock-dev
  xvfb xauth xfonts-base gettext locales xdotool libx11-dev
  # A small window manager, under which the window tests run again as on a desktop.
  openbox
  # The sanitizer build and the fuzz targets: clang with its sanitizer and libFuzzer run-times,
  # and the symbolizer that names the functions of a finding's stack.
  clang libclang-rt-14-dev llvm
  # The calculation workbook's engine with its window, its headers, a second reader of the
  # saved workbooks for the tests and the office's Python binding, through which the tests play
  # an operator working in the office's window.
  libreoffice-calc libreoffice-gtk3 libreoffice-dev python3-xlrd python3-uno
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -o DPkg::Lock::Timeout=600
  $sudo apt-get install -y -o DPkg::Lock::Timeout=600 "${missing[@]}"
fi

# The settings tests read numbers under a language whose own locale writes decimal commas.
if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo localedef -i ru_RU -f UTF-8 ru_RU.UTF-8
fi
