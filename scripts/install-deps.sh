#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run: the one list of them;
# with --bench, also the tools the benchmarks run beside the program (ripgrep), which the program
# never needs. Does nothing (and touches no network) when all of them are already present. As
# root it uses apt-get directly, otherwise through sudo; without either it says what to run and
# stops.
set -euo pipefail

packages=(
  g++ cmake ninja-build make pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libqt6printsupport6 qt6-translations-l10n
  libicu-dev libglib2.0-dev liburing-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang clang-format libclang-rt-14-dev
  fonts-liberation2 fontconfig
  xvfb xauth xdotool xclip x11-utils imagemagick libx11-dev python3 twm tesseract-ocr tesseract-ocr-eng
  cups libcups2-dev printer-driver-cups-pdf poppler-utils
)
bench_packages=(ripgrep)
if [ "${1:-}" = "--bench" ]; then
  packages+=("${bench_packages[@]}")
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  cat >&2 <<MSG
These Debian packages are missing: ${missing[*]}
Installing them needs root, and sudo is not installed. Run this as root, then try again:
  su -c "$(cd "$(dirname "$0")" && pwd)/install-deps.sh"
or, as root:
  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}
MSG
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
