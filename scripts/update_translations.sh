#!/usr/bin/env bash
# Brings translations/miltoa_en.ts up to date with the texts in the sources
# (new texts come in unfinished, texts gone from the code are dropped);
# the build compiles it. Needs Debian's qt6-l10n-tools (scripts/setup.sh).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$ROOT"
/usr/lib/qt6/bin/lupdate -locations none -no-obsolete -source-language ja_JP -target-language en_US \
  app common subject trials results rules -ts translations/miltoa_en.ts
