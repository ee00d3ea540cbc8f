#!/bin/sh
# Fails when the tests ctest registered differ from the tests the test
# programs hold: a name that test discovery misread runs nothing and passes.
# Usage: check_test_names.sh BUILD_DIR
set -eu
build=${1:?build folder}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

( cd "$build" && ctest -N ) | sed -n 's/^ *Test *#[0-9]*: //p' | LC_ALL=C sort >"$work/ctest"

: >"$work/binaries"
found=0
status=0
for program in "$build"/tests/test_*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  found=1
  "$program" --gtest_list_tests >"$work/listing"
  # A printed parameter is part of the listing that discovery reads: a
  # backslash in it joins lines, and raw bytes change from build to build.
  if grep -n -e '\\' -e '-byte object <' "$work/listing" >"$work/bad"; then
    echo "$program lists a parameter without a plain printer or name:" >&2
    cat "$work/bad" >&2
    status=1
  fi
  # A suite line ends in "." (and maybe a comment); its tests follow, indented.
  awk '/^[^ ]/ { suite = $1; next }
       /^  /   { print suite $1 }' "$work/listing" >>"$work/binaries"
done
[ "$status" = 0 ] || exit 1
[ "$found" = 1 ] || { echo "no test programs in $build/tests" >&2; exit 1; }
LC_ALL=C sort -o "$work/binaries" "$work/binaries"

if ! cmp -s "$work/ctest" "$work/binaries"; then
  echo "ctest's test names differ from the test programs' (< ctest, > programs):" >&2
  diff "$work/ctest" "$work/binaries" >&2 || true
  exit 1
fi
echo "test names: $(wc -l <"$work/ctest") registered, all held by the test programs"
