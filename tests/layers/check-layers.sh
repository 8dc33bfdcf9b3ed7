#!/usr/bin/env bash
# The layers point one way: every quoted include of a source file must name a header of its
# own folder or of a layer it may use. Run from anywhere; prints each wrong include.
#   check-layers.sh [SOURCE_DIR]
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$top"

# What each folder may include, besides itself.
declare -A allowed=(
  [src/core]=""
  [src/text]=""
  [src/course]="src/core src/text"
  [src/archive]="src/core src/text src/course"
  [src/look]=""
  [src/report]="src/core src/text src/course src/look"
  [src/windows]="src/core src/text src/look"
  [apps/QuendralAuswertung]="src/core src/text src/look src/windows"
  [apps/quendral-batch]="src/core src/text src/course src/archive src/look src/report"
  [apps/quendral-kurs]="src/core src/text src/course src/archive src/look src/report src/windows"
)

# Which folder holds each header; a header name may stand in one folder only.
declare -A home=()
status=0
for folder in "${!allowed[@]}"; do
  [ -d "$folder" ] || continue
  for header in "$folder"/*.h; do
    [ -e "$header" ] || continue
    name=${header##*/}
    if [ -n "${home[$name]:-}" ]; then
      echo "$name steht in ${home[$name]} und in $folder"
      status=1
    fi
    home[$name]=$folder
  done
done

for folder in "${!allowed[@]}"; do
  [ -d "$folder" ] || continue
  for file in "$folder"/*.h "$folder"/*.cpp; do
    [ -e "$file" ] || continue
    while IFS= read -r name; do
      target=${home[$name]:-}
      [ -z "$target" ] || [ "$target" = "$folder" ] && continue
      case " ${allowed[$folder]} " in
        *" $target "*) ;;
        *) echo "$file bindet $name aus $target ein"; status=1 ;;
      esac
    done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
  done
done

# The course model's own code needs no Qt; only the text layer below it speaks Qt.
for file in src/core/*.h src/core/*.cpp src/course/*.h src/course/*.cpp; do
  [ -e "$file" ] || continue
  if grep -q '^#include <Q' "$file"; then
    echo "$file bindet Qt ein"
    status=1
  fi
done
exit $status
