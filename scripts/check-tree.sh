#!/usr/bin/env bash
# Checks that the source tree keeps its rules; run by scripts/test.sh before
# building. Exits non-zero with one line per fault.
#   - every C++ file is formatted as .clang-format says;
#   - a file of src/core/ never includes the GUI tree, QtGui, QtWidgets,
#     QtPrintSupport or Qt WebEngine;
#   - no two areas of one tree include each other, and the lowest areas of the
#     core (platform, store) include nothing above them;
#   - a key of the pool settings table is written only in the table.
set -uo pipefail
cd "$(dirname "$0")/.."

faults=0
fault() {
    echo "check-tree: $*" >&2
    faults=$((faults + 1))
}

# Formatting.
mapfile -t cxx < <(git ls-files -co --exclude-standard -- '*.cpp' '*.h')
if command -v clang-format >/dev/null; then
    while IFS= read -r line; do
        fault "$line"
    done < <(clang-format --dry-run "${cxx[@]}" 2>&1 | grep -E '^[^ ].*: (warning|error):' |
        sed -E 's/^([^:]+):.*/\1 is not formatted as .clang-format says (clang-format -i \1)/' | sort -u)
else
    fault "clang-format is missing (scripts/install-deps.sh installs it)"
fi

# The core library never reaches for widgets.
while IFS= read -r line; do
    fault "$line: a core file includes the GUI tree or a GUI module"
done < <(grep -rnE '^\s*#\s*include\s*[<"](gui/|QtGui|QtWidgets|QtPrintSupport|QtWebEngine|QWidget|QApplication|QGuiApplication|QPainter|QPixmap|QImage|QColor|QFont|QIcon)' src/core || true)

# Area dependencies: edges "tree/area -> tree/area" from the includes.
declare -A edge
while IFS= read -r line; do
    file=${line%%:*}
    target=${line#*\"}
    from=$(echo "$file" | cut -d/ -f2,3)
    to=$(echo "$target" | cut -d/ -f1,2)
    [ "$from" = "$to" ] && continue
    [ "$file" = "src/gui/app/main.cpp" ] && continue # the executable assembles everything
    edge["$from -> $to"]=$file
done < <(grep -rnoE '^#include "(core|gui)/[a-z]+/' src | sed -E 's/:[0-9]+:/:/')
for e in "${!edge[@]}"; do
    from=${e%% -> *}
    to=${e##* -> }
    if [ -n "${edge[$to -> $from]:-}" ] && [[ "$from" < "$to" ]]; then
        fault "$from and $to include each other (${edge[$e]}, ${edge[$to -> $from]})"
    fi
    case "$from" in
    core/platform) fault "${edge[$e]}: core/platform includes $to" ;;
    core/store) [ "$to" = core/platform ] || [ "$to" = core/resources ] ||
        fault "${edge[$e]}: core/store includes $to, which sits above it" ;;
    esac
done

# Pool settings: the text of a key of the table (core/model/PoolSettings.cpp)
# stands only there; code reads and writes the setting through the table's
# typed constants. Comments may name a key; a line that uses the same text for
# something else (a caption, a column title) stands at most two lines below a
# comment that says "// not a setting key".
table=src/core/model/PoolSettings.cpp
keys=$(mktemp)
grep -oE '\{"[^"]+", T::' "$table" | sed -E 's/^\{("[^"]+"), T::$/\1/' >"$keys"
if [ ! -s "$keys" ]; then
    fault "$table: no keys found in the pool settings table"
else
    while IFS= read -r line; do
        file=${line%%:*}
        rest=${line#*:}
        number=${rest%%:*}
        code=${rest#*:}
        sed -n "$((number > 2 ? number - 2 : 1)),$((number - 1))p" "$file" |
            grep -qF '// not a setting key' && continue
        code=$(printf '%s\n' "$code" | sed -E 's#(^|[[:space:]])//.*$##')
        if printf '%s\n' "$code" | grep -qFf "$keys"; then
            fault "$file:$number: the pool key $(printf '%s\n' "$code" | grep -oFf "$keys" | head -1) is written outside the settings table (use its constant in core/model/PoolSettings.h)"
        fi
    done < <(git ls-files -co --exclude-standard -- 'src/*.cpp' 'src/*.h' | grep -vxF "$table" |
        xargs grep -nHFf "$keys" 2>/dev/null || true)
fi
rm -f "$keys"

if [ "$faults" -gt 0 ]; then
    echo "check-tree: $faults fault(s)" >&2
    exit 1
fi
