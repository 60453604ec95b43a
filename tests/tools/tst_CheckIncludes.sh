#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs tools/check-includes on small trees made in a temporary folder: one
# with one violation of each kind, the same tree once they are fixed, and
# copies of the checker whose table or list of generated headers is edited.
#
# Usage: tst_CheckIncludes.sh PATH-TO-check-includes
set -eu

checker=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Writes a file of the fixture tree, making its folder.
put() {
    mkdir -p "$(dirname "$tree/$1")"
    printf '%s\n' "$2" >"$tree/$1"
}

# Runs a checker and keeps its output (stdout and stderr) and exit status.
run() {
    if out=$("$@" 2>&1); then rc=0; else rc=$?; fi
}

expect() {
    label=$1 want_rc=$2 want_out=$3
    if [ "$rc" -ne "$want_rc" ]; then
        fail "$label: exit status $rc, expected $want_rc"
    fi
    if [ "$out" != "$want_out" ]; then
        fail "$label: output differs"
        echo "--- got:"; printf '%s\n' "$out"
        echo "--- expected:"; printf '%s\n' "$want_out"
    fi
}

tree=$work/tree
put core/Base.h '#pragma once'
put core/Uses.cpp '#include "core/Base.h"
#include <QString>
#include "Base.h"'
put sound/Player.h '#pragma once
#include "core/Base.h"'
put metafile/Emf.h '#pragma once'
put pictures/Loader.cpp '  #  include "metafile/Emf.h"
#include "core/Base.h"  // both allowed'
put modules/Sub.h '#pragma once
#include "windows/Form.h"'
put windows/Form.h '#pragma once
#include "modules/Sub.h"'
put main.cpp '#include "windows/Form.h"'
put tests/support/Fixture.h '#pragma once
#include "sound/Player.h"
#include "tests/support/Fixture.h"'
put fuzz/FuzzSupport.h '#pragma once'
put fuzz/FuzzEmf.cpp '#include "FuzzSupport.h"
#include "metafile/Emf.h"'
# Skipped: build trees and hidden folders.
put build-asan/core/Gen.cpp '#include "windows/Nowhere.h"'
put .cache/core/Old.cpp '#include "windows/Nowhere.h"'
# Not sources: never read.
put docs/notes.txt '#include "windows/Nowhere.h"'

# One violation of each kind.
put core/Bad.cpp '// core must not reach up into sound
#include "sound/Player.h"'
put pictures/Typo.cpp '#include "core/Base.h"
#include "cor/Base.h"'
put files/Stale.cpp '#include "core/Base.h"
#include "core/Moved.h"'
put pictures/Climb.cpp '#include "core/Base.h"
#include "../core/Base.h"'
put net/Socket.cpp '#include "core/Base.h"'

run "$checker" "$tree"
expect "tree with violations" 1 "\
core/Bad.cpp:2: folder 'core' may not include 'sound/...'
files/Stale.cpp:2: \"core/Moved.h\" does not exist
net/Socket.cpp: folder 'net' is not in the table
pictures/Climb.cpp:2: \"../core/Base.h\" climbs through '..'; write the path from the root
pictures/Typo.cpp:2: folder 'cor' of \"cor/Base.h\" is not in the table
check-includes: 15 files, 5 violations"

# A copy of the checker inside the tree finds the root from where it lies;
# a header listed as generated is not reported as missing.
mkdir -p "$tree/tools"
sed "s|^GENERATED=''|GENERATED='core/Version.h core/Moved.h'|" "$checker" \
    >"$tree/tools/check-includes"
chmod +x "$tree/tools/check-includes"
run "$tree/tools/check-includes"
expect "generated header" 1 "\
core/Bad.cpp:2: folder 'core' may not include 'sound/...'
net/Socket.cpp: folder 'net' is not in the table
pictures/Climb.cpp:2: \"../core/Base.h\" climbs through '..'; write the path from the root
pictures/Typo.cpp:2: folder 'cor' of \"cor/Base.h\" is not in the table
check-includes: 15 files, 4 violations"
rm "$tree/tools/check-includes"

# The same tree with the violations mended.
put core/Bad.cpp '#include "core/Base.h"'
put pictures/Typo.cpp '#include "core/Base.h"'
put files/Stale.cpp '#include "core/Base.h"'
put pictures/Climb.cpp '#include "core/Base.h"'
rm -r "$tree/net"
run "$checker" "$tree"
expect "clean tree" 0 "check-includes: 15 files, no violations"

# A table that lets two folders other than modules and windows include each
# other is refused before any file is read.
sed 's|^core: .*|core:       core sound|' "$checker" >"$work/circle"
run sh "$work/circle" "$tree"
expect "circle in the table" 2 "\
check-includes: error in the table of rules: 'core' and 'sound' include each other; only modules windows may"

# A folder named on the right that has no row of its own.
sed 's|^resources: .*|resources:  core resource|' "$checker" >"$work/norow"
run sh "$work/norow" "$tree"
expect "folder without a row" 2 "\
check-includes: error in the table of rules: 'resources' may include 'resource', which has no row"

run "$checker" "$work/no-such-folder"
expect "missing root" 2 "check-includes: cannot enter '$work/no-such-folder'"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all checks passed"
