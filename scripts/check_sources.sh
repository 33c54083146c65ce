#!/usr/bin/env bash
# Checks what the compiler does not: the source files are formatted as
# .clang-format says, and the folders depend on each other one way only:
#   rules/  includes only rules/, Qt Core and the C++ standard library, never
#           a window (FileRecordStorage*.cpp, the files' real storage, may
#           use the system's file calls, and WindowsCp932Converter.cpp the
#           system's code page conversion);
#   common/ includes only common/ and rules/; subject/ trials/ results/
#           include only themselves, common/ and rules/; nothing shared
#           includes app/ (the libraries link in that direction too);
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
        \<*.h\> | \<*/*\>)
          if [[ "$file" != rules/FileRecordStorage*.cpp && "$file" != rules/WindowsCp932Converter.cpp ]]; then
            echo "$file: $include is a system header, not the C++ standard library"
            failed=1
          fi
          ;;
      esac
    done < <(sed -n 's/^#include \(.*\)$/\1/p' "$file")
  done
  if grep -n '#include "app/' common/* results/* subject/* trials/*; then
    echo "a shared folder includes the program's own folder app/"
    failed=1
  fi
  if grep -nE '#include "(subject|trials|results)/' common/*; then
    echo "common/ includes a folder above it"
    failed=1
  fi
  local folder
  for folder in subject trials results; do
    if grep -nE '#include "(subject|trials|results)/' "$folder"/* | grep -v "#include \"$folder/"; then
      echo "$folder/ includes a folder beside it"
      failed=1
    fi
  done
  if grep -nw extern app/* common/* results/* rules/* subject/* trials/*; then
    echo "state shared through a global"
    failed=1
  fi
  [ "$failed" -eq 0 ] && echo "rules include only rules, Qt Core and the standard library; each folder only those below it; no globals"
  return "$failed"
}

case "${1:-}" in
  format) check_format ;;
  layout) check_layout ;;
  *) echo "usage: $0 format|layout" >&2; exit 2 ;;
esac
