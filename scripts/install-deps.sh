#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing Kalvento needs.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

PACKAGES=(
  # build
  cmake g++ ninja-build pkg-config python3 clang-format clang-tidy
  # Qt 6
  qt6-base-dev qt6-base-dev-tools qt6-pdf-dev qt6-tools-dev qt6-tools-dev-tools
  qt6-image-formats-plugins libqt6svg6 qt6-svg-dev qt6-l10n-tools qt6-translations-l10n
  # libraries
  libssl-dev libpoppler-qt6-dev libtesseract-dev libzip-dev libuchardet-dev
  libheif-dev libsane-dev libsane1 libboost-dev
  # run-time tools and data
  poppler-utils tesseract-ocr tesseract-ocr-eng tesseract-ocr-deu catdoc unrtf
  shared-mime-info adwaita-icon-theme fonts-dejavu-core fonts-dejavu-extra attr sane-utils
  # tests, sanitizers, fuzzing, benchmarks, screenshots
  libgtest-dev googletest libgmock-dev libbenchmark-dev clang libclang-rt-14-dev libplist-dev
  xvfb xauth imagemagick
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
