#!/usr/bin/env bash
# Checks what the compiler does not: the source files are formatted as
# .clang-format says, and the folders depend on each other one way only:
#   rules/  includes only rules/ and Qt Core, never a window;
#   common/ results/ subject/ trials/ include nothing from app/;
#   no mutable state is shared through globals (no extern anywhere).
# Usage: check_sources.sh format|layout
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$ROOT"
SOURCES=(app common results rules subject trials tests bench fuzz tools)
mapfile -t FILES < <(find "${SOURCES[@]}" -name '*.cpp' -o -name '*.h' | sort)

check_format() {
  local formatter
  formatter="$(command -v clang-format-14 || command -v clang-format)"
  "$formatter" --dry-run --Werror "${FILES[@]}"
  echo "${#FILES[@]} files formatted as .clang-format says"
}

check_layout() {
  local failed=0 qtcore
  qtcore="$(dirname "$(find /usr/include -path '*qt6/QtCore/QString' -print -quit)")"
  for file in rules/*.h rules/*.cpp; do
    while IFS= read -r include; do
      case "$include" in
        \"rules/*\" | \"$(basename "${file%.*}").h\") ;;
        \<Q*\>)
          local header="${include#<}"
          header="${header%>}"
          if [ ! -e "$qtcore/$header" ]; then
            echo "$file: $include is not a Qt Core header"
            failed=1
          fi
          ;;
        \"*\")
          echo "$file: $include is outside the rules"
          failed=1
          ;;
      esac
    done < <(sed -n 's/^#include \(.*\)$/\1/p' "$file")
  done
  if grep -n '#include "app/' common/* results/* subject/* trials/*; then
    echo "a shared folder includes the program's own folder app/"
    failed=1
  fi
  if grep -nw extern app/* common/* results/* rules/* subject/* trials/*; then
    echo "state shared through a global"
    failed=1
  fi
  [ "$failed" -eq 0 ] && echo "rules include only rules and Qt Core; nothing shared includes app/; no globals"
  return "$failed"
}

case "${1:-}" in
  format) check_format ;;
  layout) check_layout ;;
  *) echo "usage: $0 format|layout" >&2; exit 2 ;;
esac
