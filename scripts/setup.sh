#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing ミルトア
# need, when they are missing, and any further packages named on the command
# line (the benches' own). Works as root or through sudo.
#   scripts/setup.sh [PACKAGE...]
set -euo pipefail

PACKAGES=(
  # build
  cmake ninja-build g++ pkg-config python3
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins
  # build: the host tool that renders the drawings (SVG) to pictures
  qt6-svg-dev
  qt6-tools-dev qt6-l10n-tools
  libsdl2-dev libpulse-dev libxcb1-dev libxcb-present-dev libgtest-dev libgmock-dev
  # build: Wayland's client library and protocols, Qt's native interface
  libwayland-dev wayland-protocols qt6-base-private-dev
  # run: Qt's Wayland platform
  qt6-wayland
  # run: Japanese fonts, the sound server client, printing, desktop links
  fonts-ipafont-gothic fonts-ipafont-mincho xdg-utils qt6-translations-l10n
  # test: X server, window manager, input, screenshots, accessibility
  xvfb openbox xdotool wmctrl x11-utils xauth imagemagick
  dbus-x11 at-spi2-core python3-pyatspi python3-xlib
  # test: sound server with a null output, print server with a PDF queue
  pulseaudio pulseaudio-utils
  cups cups-client cups-bsd cups-ipp-utils printer-driver-cups-pdf poppler-utils
  # test: PipeWire with its PulseAudio service (the sound failure tests)
  pipewire pipewire-bin pipewire-pulse wireplumber
  # test: a school share, Samba on loopback mounted through gvfs's FUSE folder
  samba gvfs gvfs-backends gvfs-fuse fuse3 libglib2.0-bin iproute2 procps
  # test: a headless Wayland compositor with input through D-Bus
  mutter python3-gi gir1.2-glib-2.0
  # sanitizer and fuzzing builds
  clang-14 libclang-rt-14-dev
  # formatting check
  clang-format-14
  # the Debian package and its checks
  dpkg-dev lintian desktop-file-utils appstream
  # the Windows zip and its check
  zip unzip
  "$@"
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
