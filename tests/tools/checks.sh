# Sourced by the tool tests: runs the test in a fresh folder that is removed at the end, and
# gives check (one named expectation), fails (a command that must fail) and finish (the
# count, and the exit status).
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
failures=0
check() {  # check DESCRIPTION COMMAND...
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
fails() { ! "$@" 2>/dev/null; }
finish() {
  echo "$failures failed"
  [ "$failures" -eq 0 ]
}
