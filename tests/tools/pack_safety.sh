#!/usr/bin/env bash
# miravell-pack against hostile arguments and packs: it never destroys an input, never
# writes anywhere but the OUT it was given (taken literally), never sends a pack's bytes to
# the terminal as control characters, and every refusal names the file and says why.
set -u
pack=$1
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
contains() { grep -qF -- "$2" "$1"; }  # contains FILE TEXT

printf 'alpha' > a
printf 'bravo' > b
mkdir -p sub
printf 'other' > sub/A

# OUT that is also an input, by the same name or another way to it.
check "create onto an input fails" fails "$pack" create a a b
check "and the input is kept" test "$(cat a)" = alpha
"$pack" create ./b a b 2>err
check "create onto an input by another path fails" test $? -ne 0
check "and says which" contains err "is also an input"
check "and the input is kept too" test "$(cat b)" = bravo

# Two inputs whose entries could not be told apart (lookups ignore case).
"$pack" create two.pck a sub/A 2>err
check "two inputs of one base name are refused" test $? -ne 0
check "naming both" contains err "a and sub/A give the same entry name"
check "no pack is left" test ! -e two.pck

# A full disk while writing: the old OUT stays whole and the reason is given.
"$pack" create good.pck a b 2>/dev/null
cp good.pck good.before
head -c 200000 /dev/urandom > big
(trap '' XFSZ; ulimit -f 100; exec "$pack" create good.pck big) 2>err
check "a full disk fails the create" test $? -ne 0
check "and keeps the old pack" cmp -s good.pck good.before
check "and says why" contains err "File too large"
check "and leaves no part file" test "$(ls | grep -c part)" = 0

# OUT of extract is a host path taken literally.
printf 'precious' > Target.TXT
check "extract to target.txt" "$pack" extract good.pck a target.txt
check "leaves Target.TXT alone" test "$(cat Target.TXT)" = precious
check "and writes target.txt" test "$(cat target.txt)" = alpha
mkdir -p c
check "extract to c\\evil.txt" "$pack" extract good.pck a 'c\evil.txt'
check "writes nothing into c/" test -z "$(ls c)"
check "but the literal name" test "$(cat 'c\evil.txt')" = alpha
ln -s "$dir/Target.TXT" link.txt
check "extract over a link" "$pack" extract good.pck b link.txt
check "replaces the link, not its target" test "$(cat Target.TXT)" = precious

# list escapes control characters of entry names.
printf 'x' > "$(printf 'esc\033[31mred')"
"$pack" create ctl.pck "$(printf 'esc\033[31mred')" 2>/dev/null
"$pack" list ctl.pck > listed
check "list shows no escape byte" test "$(grep -c "$(printf '\033')" listed)" = 0
check "but \\x1B in its place" contains listed 'esc\x1B[31mred'

# Errors name the file and say what is wrong.
"$pack" list a 2>err
check "a damaged pack is named and explained" contains err "a is not a valid pack"
"$pack" create x.pck nothing-here 2>err
check "a missing input is named and explained" contains err "nothing-here cannot be opened"
check "no result numbers" test "$(grep -c 'result' err)" = 0

finish
