#!/usr/bin/env bash
# Checks that the source tree keeps its rules; run by scripts/test.sh before
# building. Exits non-zero with one line per fault. One function per rule:
#   - every C++ file is formatted as .clang-format says;
#   - a file of src/core/ never includes the GUI tree, QtGui, QtWidgets,
#     QtPrintSupport or Qt WebEngine;
#   - no areas include each other, in a pair or in a longer loop, and the
#     lowest areas of the core (platform, store) include nothing above them;
#   - files are written only through core/platform/AtomicFile (QSaveFile
#     appears nowhere else, and outside core/platform no file is renamed,
#     copied or opened for writing with the system's own calls or Qt's);
#   - messages are shown only through a Prompter (QMessageBox appears only in
#     gui/platform/QtPrompter);
#   - the program-wide helpers (core/*/*Globals.h) hold no changing variable;
#   - a key of the pool settings table, or a numbered family's prefix, is
#     written only in the table;
#   - no key is written out as text where the store reads or writes it.
# To add a rule: write a check_… function that calls fault once per fault,
# and name it in the list at the end.
set -uo pipefail
cd "$(dirname "$0")/.."

faults=0
fault() {
    echo "check-tree: $*" >&2
    faults=$((faults + 1))
}

check_formatting() {
    local cxx
    mapfile -t cxx < <(git ls-files -co --exclude-standard -- '*.cpp' '*.h')
    [ "${#cxx[@]}" -gt 0 ] || return 0
    if ! command -v clang-format >/dev/null; then
        fault "clang-format is missing (scripts/install-deps.sh installs it)"
        return
    fi
    while IFS= read -r line; do
        fault "$line"
    done < <(clang-format --dry-run "${cxx[@]}" 2>&1 | grep -E '^[^ ].*: (warning|error):' |
        sed -E 's/^([^:]+):.*/\1 is not formatted as .clang-format says (clang-format -i \1)/' | sort -u)
}

# The core library never reaches for widgets.
check_core_without_gui() {
    while IFS= read -r line; do
        fault "$line: a core file includes the GUI tree or a GUI module"
    done < <(grep -rsnE '^\s*#\s*include\s*[<"](gui/|QtGui|QtWidgets|QtPrintSupport|QtWebEngine|QWidget|QApplication|QGuiApplication|QPainter|QPixmap|QImage|QColor|QFont|QIcon)' src/core || true)
}

# Area dependencies: edge["tree/area -> tree/area"] = a file that makes it,
# from the includes of src/.
declare -A edge
# A named constant of a key's text ("const QString kSplitterKey =
# QStringLiteral(...)", "constexpr char kFormatKey[] = ...") outside the
# settings table would hide a pool setting from the rule above: a pool setting
# is a row of the table, and a constant that names a key of something else (a
# record, an application preference, a keyring entry) follows a
# "// not a setting key" comment that says whose key it is. Only a
# declaration counts (a line that begins with const, constexpr, inline,
# static...): a plain assignment to a variable named ...Key inside a function
# is not a named constant, and a key named in a comment is not code.
check_key_constants() {
    local pattern line place code
    pattern='^[[:space:]]*(static|inline|extern|thread_local|constexpr|constinit|const)[[:space:]][^=;(){}]*\b[A-Za-z_][A-Za-z0-9_]*Keys?\b(\[\])?[[:space:]]*(=|\{)[[:space:]]*\{?[[:space:]]*(QStringLiteral\(|QLatin1String\(|QLatin1StringView\(|QString::fromLatin1\(|QString::fromUtf8\(|u)?"'
    while IFS= read -r line; do
        place=${line%%:*}:$(cut -d: -f2 <<<"$line")
        code=${line#*:*:}
        printf '%s\n' "$code" | grep -qE "$pattern" || continue
        fault "$place: a key's text in a named constant outside the settings table (make a pool setting a row of core/model/PoolSettings.cpp; mark another key with // not a setting key: whose)"
    done < <(unexempted_lines -E "$pattern")
}

read_area_edges() {
    local line file target from to
    while IFS= read -r line; do
        file=${line%%:*}
        target=${line#*\"}
        [[ $file =~ ^src/([^/]+/[^/]+)/ ]] || continue
        from=${BASH_REMATCH[1]}
        to=${target%/}
        [ "$from" = "$to" ] && continue
        [ "$file" = "src/gui/app/main.cpp" ] && continue # the executable assembles everything
        edge["$from -> $to"]=$file
    done < <(grep -rnoE '^#include "(core|gui)/[a-z]+/' src 2>/dev/null | sed -E 's/:[0-9]+:/:/')
}

# No loop of areas, of any length: tsort names the areas of each loop it
# finds, in the order of their includes.
check_area_loops() {
    local e loop=() area
    report_loop() {
        [ "${#loop[@]}" -gt 0 ] || return 0
        local path="" files="" i from to first=0
        # Named from its lowest area, so a loop always reads the same.
        for i in "${!loop[@]}"; do
            [[ ${loop[$i]} < ${loop[$first]} ]] && first=$i
        done
        loop=("${loop[@]:$first}" "${loop[@]:0:$first}")
        for i in "${!loop[@]}"; do
            from=${loop[$i]}
            to=${loop[$(((i + 1) % ${#loop[@]}))]}
            path+="$from -> "
            [ -n "${edge[$from -> $to]:-}" ] && files+="${files:+, }${edge[$from -> $to]}"
        done
        fault "areas include each other in a loop: $path${loop[0]} ($files)"
        loop=()
    }
    while IFS= read -r line; do
        case "$line" in
        *"input contains a loop:"*) report_loop ;;
        tsort:\ *)
            area=${line#tsort: }
            loop+=("$area")
            ;;
        esac
    done < <(for e in "${!edge[@]}"; do echo "${e%% -> *} ${e##* -> }"; done | tsort 2>&1 >/dev/null)
    report_loop
}

# The lowest areas of the core include nothing above them.
check_lower_areas() {
    local e from to
    for e in "${!edge[@]}"; do
        from=${e%% -> *}
        to=${e##* -> }
        case "$from" in
        core/platform) fault "${edge[$e]}: core/platform includes $to" ;;
        core/store) [ "$to" = core/platform ] || [ "$to" = core/resources ] ||
            fault "${edge[$e]}: core/store includes $to, which sits above it" ;;
        esac
    done
}

# A class that only one file of src/ may name: $1 the class, $2 that file's
# stem (its .h and .cpp), $3 what to use instead.
only_in() {
    while IFS= read -r line; do
        fault "$line: $1 is used outside $2; $3"
    done < <(grep -rnw "$1" src --include='*.cpp' --include='*.h' | grep -v "^$2\.\(h\|cpp\):" | cut -d: -f1,2 || true)
}

check_one_file_writer() {
    only_in QSaveFile src/core/platform/AtomicFile "write files through AtomicFile"
}

# Outside core/platform a file is never written past AtomicFile with the
# system's own calls or Qt's: no rename (std::rename, ::rename, renameat,
# QFile's or QDir's rename), no open, openat or creat with a flag that writes,
# no fopen for writing, no std::ofstream or std::fstream, no stream mode that
# writes (std::ios::out, app, trunc), no Qt open mode that writes
# (QIODevice::WriteOnly, ReadWrite, Append, Truncate, NewOnly, wherever it
# stands: a mode held in a variable counts too), no QFile::copy, QFile::link
# or QFile::resize (nor, in a file that names QFile, a member copy or link),
# no copy_file, resize_file, truncate, symlink or linkat (other than as a
# member: a text's truncate is no file's). Comments, string
# literals and #include lines are not code; a call may span lines. A line that
# writes something that is no saved file (a buffer in memory, a socket) is
# left out when it, or one of the two lines above it, holds a comment
# "// not a saved file: " with the reason.
check_no_raw_file_writes() {
    local files program
    mapfile -t files < <(git ls-files -co --exclude-standard -- 'src/*.cpp' 'src/*.h' | grep -v '^src/core/platform/')
    [ "${#files[@]}" -gt 0 ] || return 0
    read -r -d '' program <<'PERL' || true
for my $file (@ARGV) {
    open(my $in, "<", $file) or next;
    local $/;
    my $code = <$in>;
    close($in);
    # The lines that an exemption covers: its own and the two below it.
    my %exempt;
    my $number = 0;
    for my $text (split /\n/, $code, -1) {
        $number++;
        @exempt{$number .. $number + 2} = () if $text =~ m{//\s*not a saved file:\s*\S};
    }
    my @found;
    my $report = sub {
        my ($at, $what) = @_;
        my $line = 1 + (substr($code, 0, $at) =~ tr/\n//);
        push @found, "$file:$line: $what outside core/platform (write files through AtomicFile)"
            unless exists $exempt{$line};
    };
    # The mode of fopen is a literal: looked at before the literals go.
    while ($code =~ /\b(?:fopen|freopen|fdopen)\s*\([^;]*?"[^"\n]*[wa+][^"\n]*"/g) {
        $report->($-[0], "a file opened for writing");
    }
    # Comments and literals become blanks, their line ends kept; an #include
    # names a header, not a call.
    $code =~ s{(//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*')}{
        my $text = $1;
        (my $ends = $text) =~ s/[^\n]//g;
        ($text =~ /^"/ ? '""' : '') . $ends;
    }gse;
    $code =~ s/^[ \t]*#[ \t]*include\b[^\n]*//mg;
    my $names_qfile = $code =~ /\bQFile\b/;
    my @rules = (
        [qr/\brename(?:at2?)?\s*\(/, "a file renamed"],
        [qr/\b(?:open|openat|open64)\s*\([^;{}]*?\bO_(?:WRONLY|RDWR|CREAT|TRUNC|APPEND)\b/s,
         "a file opened for writing"],
        [qr/\bcreat\s*\(/, "a file created"],
        [qr/\b(?:ofstream|fstream)\b/, "a file stream for writing"],
        [qr/\bstd\s*::\s*ios(?:_base)?\s*::\s*(?:out|app|trunc)\b/, "a file stream for writing"],
        [qr/\b(?:QIODevice|QIODeviceBase|QFileDevice|QFile|QSaveFile|QTemporaryFile|QBuffer)\s*::\s*(?:OpenModeFlag\s*::\s*)?(?:WriteOnly|ReadWrite|Append|Truncate|NewOnly)\b/,
         "a file opened for writing"],
        [qr/\bQFile\s*::\s*(?:copy|link|resize)\s*\(/, "a file written by QFile"],
        [qr/(?<![.>])\b(?:copy_file|resize_file|truncate|symlink|symlinkat|linkat)\s*\(/, "a file written"],
    );
    push @rules, [qr/(?:\.|->)\s*(?:copy|link)\s*\(/, "a file written by QFile"] if $names_qfile;
    for my $rule (@rules) {
        my ($pattern, $what) = @$rule;
        while ($code =~ /$pattern/g) {
            $report->($-[0], $what);
        }
    }
    print "$_\n" for @found;
}
PERL
    while IFS= read -r line; do
        fault "$line"
    done < <(perl -e "$program" "${files[@]}" | sort -u)
}

check_one_message_road() {
    only_in QMessageBox src/gui/platform/QtPrompter "show messages through a Prompter"
}

# The program-wide helpers keep no changing state: what a pool, a window or an
# analysis owns lives in its object, and work on another thread is given what it
# needs by value. The two pick colours, set and read on the GUI thread alone,
# are the one exception.
check_no_mutable_globals() {
    while IFS= read -r line; do
        fault "$line: a changing program-wide variable (make it a constant, or give it an owner)"
    done < <(grep -nP '^\s*(inline|extern|static)\s+(?!.*\b(const|constexpr)\b)[^(=;]*\w\s*(=.*)?;' src/core/*/*Globals.h |
        grep -vE '\b(kCorrectPickColor|kDontCountPickColor)\b' || true)
}

# The lines of src/ outside the settings table that grep finds with the given
# options and patterns, as "file:number:code" with the line's comment cut; a
# line at most two lines below a comment that says "// not a setting key" is
# left out.
unexempted_lines() {
    local table=src/core/model/PoolSettings.cpp line file rest number code
    while IFS= read -r line; do
        file=${line%%:*}
        rest=${line#*:}
        number=${rest%%:*}
        code=${rest#*:}
        sed -n "$((number > 2 ? number - 2 : 1)),$((number - 1))p" "$file" |
            grep -qF '// not a setting key' && continue
        printf '%s:%s:%s\n' "$file" "$number" "$(printf '%s\n' "$code" | sed -E 's#(^|[[:space:]])//.*$##')"
    done < <(git ls-files -co --exclude-standard -- 'src/*.cpp' 'src/*.h' | grep -vxF "$table" |
        xargs grep -nH "$@" 2>/dev/null || true)
}

# Pool settings: the text of a key of the table (core/model/PoolSettings.cpp),
# or of a numbered family's prefix, stands only there; code reads and writes
# the setting through the table's typed constants. Comments may name a key; a
# line that uses the same text for something else (a caption, a column title)
# follows a "// not a setting key" comment.
check_setting_keys() {
    local table keys line place code
    table=src/core/model/PoolSettings.cpp
    [ -f "$table" ] || return 0 # a tree without the table (the script's own tests)
    keys=$(mktemp)
    # The rows' keys ("Lock_Entries") and the numbered families' prefixes
    # ("Entry Field Name ), each with its opening quote.
    grep -oE '\{"[^"]+", T::' "$table" | sed -E 's/^\{("[^"]+"), T::$/\1/' >"$keys"
    grep -oE '\{"[^"]+", "[^"]*", -?[0-9]+,' "$table" | sed -E 's/^\{("[^"]+)".*$/\1/' >>"$keys"
    if [ ! -s "$keys" ]; then
        fault "$table: no keys found in the pool settings table"
    else
        while IFS= read -r line; do
            place=${line%%:*}:$(cut -d: -f2 <<<"$line")
            code=${line#*:*:}
            printf '%s\n' "$code" | grep -qFf "$keys" || continue
            fault "$place: the pool key \"$(printf '%s\n' "$code" | grep -oFf "$keys" | head -1 | tr -d '"')\" is written outside the settings table (use its constant in core/model/PoolSettings.h)"
        done < <(unexempted_lines -Ff "$keys")
    fi
    rm -f "$keys"
}

# A key written out as text where the store reads or writes it would bypass
# the settings table: a pool setting is read and written through its constant,
# any other key (a record's, an application preference's) through a named
# constant of the code that owns it.
check_store_key_literals() {
    local accessor line place code
    accessor='(\.|->)((Get|Set)(String|Boolean|Integer|Double|Single|Color|Date|FolderItem|FolderItemNil|Array[A-Za-z]*|ListBox|Listbox|Listbox_CT|PopupMenu|Window)|DeletePref|HasKey|storedValue)\((QStringLiteral|QLatin1StringView|QLatin1String|QString::fromLatin1|QString::fromUtf8|u)?\(?"'
    while IFS= read -r line; do
        place=${line%%:*}:$(cut -d: -f2 <<<"$line")
        code=${line#*:*:}
        printf '%s\n' "$code" | grep -qE "$accessor" || continue
        fault "$place: the store key $(printf '%s\n' "$code" | grep -oE "$accessor[^\"]*\"" | head -1 | sed -E 's/^.*"([^"]*)"$/"\1"/') is written out where the store reads or writes it (a pool setting goes in the settings table, another key in a named constant)"
    done < <(unexempted_lines -E "$accessor")
}

read_area_edges
check_formatting
check_core_without_gui
check_area_loops
check_lower_areas
check_one_file_writer
check_no_raw_file_writes
check_one_message_road
check_no_mutable_globals
check_setting_keys
check_store_key_literals
check_key_constants

if [ "$faults" -gt 0 ]; then
    echo "check-tree: $faults fault(s)" >&2
    exit 1
fi
