#!/usr/bin/env bash
# Runs scripts/check-tree.sh over small trees of its own, one case a line:
# each tree must pass, or fail with a line that says why.
#   check_tree_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# A tree: the script, the formatting rules, and files given as
# "path:line of text" (several lines of one file joined by |).
make_tree() {
    local tree=$1 entry path text
    shift
    rm -rf "$tree"
    mkdir -p "$tree/scripts"
    cp "$source_dir/scripts/check-tree.sh" "$tree/scripts/"
    cp "$source_dir/.clang-format" "$tree/"
    git -C "$tree" init -q
    for entry in "$@"; do
        path=${entry%%:*}
        text=${entry#*:}
        mkdir -p "$tree/$(dirname "$path")"
        printf '%s\n' "${text//|/$'\n'}" >"$tree/$path"
    done
}

# name | expected (pass, or a text the fault line must hold) | files...
check() {
    local name=$1 expected=$2 out status
    shift 2
    make_tree "$work/$name" "$@"
    status=0
    out=$("$work/$name/scripts/check-tree.sh" 2>&1) || status=$?
    if [ "$expected" = pass ]; then
        [ "$status" -eq 0 ] || fail "$name: refused a good tree: $out"
    elif [ "$status" -eq 0 ]; then
        fail "$name: passed, expected a fault with \"$expected\""
    elif ! grep -qF -- "$expected" <<<"$out"; then
        fail "$name: no fault with \"$expected\" in: $out"
    fi
}

chain=(src/core/a/A.cpp:'#include "core/b/B.h"' src/core/b/B.cpp:'#include "core/c/C.h"')

check chain pass "${chain[@]}"
check three_areas_in_a_loop 'src/core/c/C.cpp' "${chain[@]}" src/core/c/C.cpp:'#include "core/a/A.h"'
check three_areas_in_a_loop_named 'core/a -> core/b -> core/c -> core/a' "${chain[@]}" \
    src/core/c/C.cpp:'#include "core/a/A.h"'
check two_areas_in_a_loop 'areas include each other in a loop' \
    src/gui/a/A.cpp:'#include "gui/b/B.h"' src/gui/b/B.cpp:'#include "gui/a/A.h"'
check core_includes_gui 'src/core/a/A.cpp:1' src/core/a/A.cpp:'#include "gui/a/A.h"'
check core_includes_widgets 'a core file includes the GUI' src/core/a/A.cpp:'#include <QWidget>'
check store_includes_model 'core/store includes core/model' src/core/store/S.cpp:'#include "core/model/M.h"'
check save_file_in_a_writer 'src/core/a/A.cpp:2: QSaveFile' src/core/a/A.cpp:'#include <QDir>|#include <QSaveFile>'
check save_file_in_atomic_file pass src/core/platform/AtomicFile.cpp:'#include <QSaveFile>'
check rename_in_a_writer 'src/core/a/A.cpp:2: a file renamed outside core/platform' \
    src/core/a/A.cpp:'void f(const char *a, const char *b) {|    if (std::rename(a, b) != 0) return;|}'
check qfile_rename_in_a_window 'src/gui/a/A.cpp:1: a file renamed' src/gui/a/A.cpp:'bool moved = QFile::rename(a, b);'
check open_for_writing_over_two_lines 'src/core/a/A.cpp:1: a file opened for writing' \
    src/core/a/A.cpp:'const int fd = ::open(path,|                     O_CREAT, 0666);'
check fopen_for_writing 'src/core/a/A.cpp:1: a file opened for writing' src/core/a/A.cpp:'FILE *f = fopen(path, "wb");'
check file_stream_for_writing 'src/core/a/A.cpp:1: a file stream for writing' \
    src/core/a/A.cpp:'std::ofstream out(path);'
check qfile_open_write_only 'src/core/a/A.cpp:2: a file opened for writing' \
    src/core/a/A.cpp:'QFile f(path);|if (!f.open(QIODevice::WriteOnly))|    return;'
check qfile_open_read_write 'src/gui/a/A.cpp:1: a file opened for writing' \
    src/gui/a/A.cpp:'const bool ok = file.open(QFile::ReadWrite);'
check qfile_open_append 'src/core/a/A.cpp:1: a file opened for writing' \
    src/core/a/A.cpp:'log.open(QIODeviceBase::Append);'
check qfile_mode_over_two_lines 'src/core/a/A.cpp:2: a file opened for writing' \
    src/core/a/A.cpp:'const bool written =|    openTheFileInTheWayThatWasAskedForWithLongName(theFileThatIsMeantHereAndNowAndNever, QIODevice::Truncate);'
check qfile_open_mode_in_a_variable 'src/core/a/A.cpp:1: a file opened for writing' \
    src/core/a/A.cpp:'const QIODevice::OpenMode mode = QIODevice::OpenModeFlag::WriteOnly;|const bool ok = f.open(mode);'
check qfile_copy 'src/core/a/A.cpp:1: a file written by QFile' src/core/a/A.cpp:'const bool ok = QFile::copy(from, to);'
check qfile_member_copy 'src/gui/a/A.cpp:2: a file written by QFile' \
    src/gui/a/A.cpp:'QFile f(from);|const bool ok = f.copy(to);'
check qfile_link 'src/core/a/A.cpp:1: a file written by QFile' src/core/a/A.cpp:'const bool ok = QFile::link(from, to);'
check std_stream_mode_out 'src/core/a/A.cpp:1: a file stream for writing' \
    src/core/a/A.cpp:'buffer.open(path, std::ios::out);'
check filesystem_copy_file 'src/core/a/A.cpp:1: a file written' \
    src/core/a/A.cpp:'std::filesystem::copy_file(from, to);'
check qfile_open_for_reading pass \
    src/core/a/A.cpp:'QFile f(path);|const bool ok = f.open(QIODevice::ReadOnly);'
check file_stream_for_reading pass src/core/a/A.cpp:'#include <fstream>|std::ifstream in(path);'
check text_truncate_and_image_copy pass src/gui/a/A.cpp:'name.truncate(3);|const QImage part = image.copy(rect);'
check write_mode_marked_as_no_saved_file pass \
    src/core/a/A.cpp:'// not a saved file: a buffer in memory|buffer.open(QIODevice::WriteOnly);'
check write_mode_marked_without_a_reason 'src/core/a/A.cpp:2: a file opened for writing' \
    src/core/a/A.cpp:'// not a saved file:|buffer.open(QIODevice::WriteOnly);'
check write_mode_in_atomic_file pass src/core/platform/AtomicFile.cpp:'f.open(QIODevice::WriteOnly);'
check open_for_reading pass src/core/a/A.cpp:'const int fd = ::open(path, O_RDONLY);|FILE *f = fopen(path, "rb");'
check rename_in_atomic_file pass src/core/platform/AtomicFile.cpp:'const int moved = ::rename(a, b);'
check rename_in_a_comment_or_a_text pass \
    src/core/a/A.cpp:'// std::rename(a, b) is what AtomicFile does|const QString s = QStringLiteral("rename(a, b)");'
check remote_rename pass src/core/a/A.cpp:'const bool ok = client.Rename(from, to);'
check message_box_in_a_window 'src/gui/a/A.cpp:1: QMessageBox' src/gui/a/A.cpp:'#include <QMessageBox>'
check message_box_in_the_prompter pass src/gui/platform/QtPrompter.cpp:'#include <QMessageBox>'
check unformatted 'src/core/a/A.cpp is not formatted' src/core/a/A.cpp:'int  f( ) {return 1;}'

# The settings table: a row and a numbered family.
table=src/core/model/PoolSettings.cpp:'const BoolKey lockEntries{{"Lock_Entries", T::Boolean, "False", P::None, "", "", S::Nothing}};|const FamilyKey<QString> names{{"Entry Field Name ", "", 0, 6, T::String, "", S::Reports}};'
check table_alone pass "$table"
check row_key_outside_the_table 'src/core/a/A.cpp:1: the pool key "Lock_Entries"' "$table" \
    src/core/a/A.cpp:'const QString kLock = QStringLiteral("Lock_Entries");'
check family_prefix_outside_the_table 'src/core/a/A.cpp:1: the pool key "Entry Field Name "' "$table" \
    src/core/a/A.cpp:'const QString name = QStringLiteral("Entry Field Name ") + QString::number(n);'
check key_text_at_a_store_read 'src/gui/a/A.cpp:1: the store key "Brand New Key"' \
    src/gui/a/A.cpp:'const int n = store.GetInteger(QStringLiteral("Brand New Key"), 0);'
check key_text_at_a_store_write 'src/core/a/A.cpp:1: the store key "Other Key"' \
    src/core/a/A.cpp:'auto written = store->SetArrayString(QLatin1String("Other Key"), {});'
check key_text_at_a_store_delete 'src/core/a/A.cpp:1: the store key "Gone"' \
    src/core/a/A.cpp:'auto deleted = store.DeletePref(u"Gone"_s);'
check key_text_at_a_stored_value_read 'src/core/a/A.cpp:1: the store key "Raw Key"' \
    src/core/a/A.cpp:'const auto raw = store_.storedValue(QStringLiteral("Raw Key"));'
check key_text_as_a_latin1_view 'src/core/a/A.cpp:1: the store key "View Key"' \
    src/core/a/A.cpp:'const bool b = store.GetBoolean(QLatin1StringView("View Key"), false);'
check named_key_at_a_store_read pass \
    src/core/a/A.cpp:'const int n = store.GetInteger(kBrandNewKey, 0);'
check key_text_marked_as_no_setting pass \
    src/core/a/A.cpp:'// not a setting key: a sample store in a demonstration|const int n = store.GetInteger(QStringLiteral("Demo"), 0);'
check key_constant_outside_the_table 'src/gui/a/A.cpp:1: a key'"'"'s text in a named constant' \
    src/gui/a/A.cpp:'const QString kSplitterKey = QStringLiteral("Splitter Somewhere");'
check key_array_constant_outside_the_table 'src/core/a/A.h:1: a key'"'"'s text in a named constant' \
    src/core/a/A.h:'inline constexpr char kFormatKey[] = "Some Format";'
check key_constant_marked_as_no_setting pass \
    src/core/a/A.h:'// not a setting key: a keyring entry|inline constexpr char kTokenKey[] = "Some Token";'
check key_constant_from_the_table pass \
    src/core/a/A.h:'inline const QString kLockKey = PoolSettings::lockEntries.name();'
check key_constant_in_a_comment pass \
    src/gui/a/A.cpp:'// kSplitterKey = QStringLiteral("Splitter Somewhere")'
check key_constant_in_a_trailing_comment pass \
    src/gui/a/A.cpp:'const int n = 1; // kSplitterKey = QStringLiteral("Splitter Somewhere")'
check key_variable_assigned_in_a_function pass \
    src/gui/a/A.cpp:'void Table::sortByName() {|    m_sortKey = "name";|}'
check key_constant_at_a_string_literal_outside_the_table 'src/gui/a/A.cpp:1: a key'"'"'s text in a named constant' \
    src/gui/a/A.cpp:'const QString kFooKey = QStringLiteral("x");'
check key_constant_of_a_class 'src/gui/a/A.h:2: a key'"'"'s text in a named constant' \
    src/gui/a/A.h:'class Window {|    static inline const QString kFooKey = QStringLiteral("x");|};'

[ "$failures" -eq 0 ] || exit 1
echo "check-tree: all cases as expected"
