#!/usr/bin/env bash
# Builds the Debian package dist/miltoa_<version>_<arch>.deb and checks it,
# its desktop entry and its AppStream data (lintian, desktop-file-validate,
# appstreamcli); any error fails. Warnings that remain are explained in
# HACKING.md.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$ROOT/build-package"
"$ROOT/scripts/setup.sh"
# Full RELRO and immediate binding, as Debian hardens its own programs.
BUILD_TYPE=Release "$ROOT/scripts/build.sh" "$BUILD" -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_EXE_LINKER_FLAGS="-Wl,-z,relro,-z,now"
rm -f "$ROOT"/dist/miltoa_*.deb
(cd "$BUILD" && cpack -G DEB >/dev/null)
DEB="$(ls "$ROOT"/dist/miltoa_*.deb)"
echo "built $DEB"
desktop-file-validate "$ROOT/resources/install/org.example.miltoa.desktop"
appstreamcli validate --no-net --explain "$ROOT/resources/install/org.example.miltoa.metainfo.xml"
# Errors fail; warnings are listed.
lintian --fail-on error --tag-display-limit 0 --display-info "$DEB" 2>&1 | grep -v "running with root privileges" || true
lintian --fail-on error "$DEB" >/dev/null 2>&1
