#!/usr/bin/env bash
# miravell-pack and miravell-cipher from the command line: layouts, round trips, refusals
# and exit codes.
set -u
pack=$1
cipher=$2
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

head -c 10 /dev/urandom > a
head -c 20 /dev/urandom > bc
check "create exits 0" "$pack" create out.pck a bc 2>progress
check "progress in percent" test "$(tr '\n' ' ' < progress)" = "50% 100% "
check "pack is 63 bytes" test "$(stat -c %s out.pck)" = 63
check "list shows offsets 33 and 43" test "$("$pack" list out.pck)" = "$(printf '0\t0\t33\t10\ta\n1\t0\t43\t20\tbc')"
check "extract a" "$pack" extract out.pck a a.out
check "extract BC (any case)" "$pack" extract out.pck BC bc.out
check "a comes back byte for byte" cmp -s a a.out
check "bc comes back byte for byte" cmp -s bc bc.out
check "extract of a missing name fails" fails "$pack" extract out.pck zz z.out
check "list of a damaged pack fails" fails "$pack" list a
check "create of a missing file fails" fails "$pack" create x.pck nothing-here
check "unknown command fails" fails "$pack" frobnicate
check "--help succeeds" "$pack" --help

head -c 1000 /dev/urandom > plain
check "encrypt" "$cipher" encrypt plain e1
check "encrypt again" "$cipher" encrypt plain e2
check "two encryptions differ" fails cmp -s e1 e2
check "enciphered size is plain + 20" test "$(stat -c %s e1)" = 1020
check "tag 00 00 00 01" test "$(head -c 4 e1 | od -An -tx1 | tr -d ' ')" = 00000001
check "first decrypts" "$cipher" decrypt e1 d1
check "second decrypts" "$cipher" decrypt e2 d2
check "first round trip" cmp -s plain d1
check "second round trip" cmp -s plain d2
printf '\x01\x00\x00\x00' > wrong && head -c 40 /dev/urandom >> wrong
check "wrong tag refused" fails "$cipher" decrypt wrong x
head -c 19 e1 > short
check "19 bytes refused" fails "$cipher" decrypt short x
: > empty
check "empty file enciphers" "$cipher" encrypt empty e0
check "to the header alone" test "$(stat -c %s e0)" = 20
check "and deciphers to nothing" "$cipher" decrypt e0 d0
check "decrypt of nothing is empty" test "$(stat -c %s d0)" = 0
check "--help succeeds" "$cipher" --help

finish
