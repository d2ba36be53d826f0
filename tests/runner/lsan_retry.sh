#!/usr/bin/env bash
# Runs one process of the sanitized test binary (CMake hands it the command).
#
# LeakSanitizer looks for leaks at exit by stopping every thread from a
# tracer. On a loaded machine that tracer has crashed on its own, after the
# test had passed ("Tracer caught signal 11", then "LeakSanitizer has
# encountered a fatal error"): the checker failed, it found nothing. Such a
# run is tried once more. A leak it reports, a failed test or any other
# sanitizer error is passed on untouched, even beside such a crash.
set -u
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

"$@" > >(tee "$out") 2> >(tee "$err" >&2)
rc=$?
wait  # the tees behind the process substitutions have written everything
if [ "$rc" -ne 0 ] &&
  grep -q 'LeakSanitizer has encountered a fatal error' "$err" &&
  ! grep -q -e 'ERROR: LeakSanitizer: detected memory leaks' -e 'ERROR: AddressSanitizer' \
    -e 'runtime error:' "$err" &&
  ! grep -q -F '[  FAILED  ]' "$out"; then
  echo "lsan_retry: the leak checker itself failed (exit $rc); running the test once more" >&2
  "$@"
  rc=$?
fi
exit "$rc"
