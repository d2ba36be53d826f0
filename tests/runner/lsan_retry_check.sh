#!/usr/bin/env bash
# lsan_retry.sh against stand-in processes: only the leak checker's own crash
# is run again; a leak, a failed test or a clean run keeps its first result.
set -u
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

# A stand-in test process: prints $2 to stdout and $3 to stderr and exits
# with $4 on its first run, then exits 0; every run is counted in $1.
cat >"$scratch/fake.sh" <<'FAKE'
count=$1; said=$2; text=$3; first=$4
n=$(($(cat "$count" 2>/dev/null || echo 0) + 1)); echo "$n" >"$count"
if [ "$n" -eq 1 ]; then printf '%s\n' "$said"; printf '%s\n' "$text" >&2; exit "$first"; fi
exit 0
FAKE

crash='Tracer caught signal 11: addr=0x1548 pc=0x7f16554e80f0 sp=0x7f16427fcd10
==1395==LeakSanitizer has encountered a fatal error.'
leak='==7==ERROR: LeakSanitizer: detected memory leaks
==7==LeakSanitizer has encountered a fatal error.'
asan='==7==ERROR: AddressSanitizer: heap-use-after-free
==7==LeakSanitizer has encountered a fatal error.'

# name | its stdout | its stderr | its first exit | runs expected | exit expected
check() {
  local name=$1 said=$2 text=$3 first=$4 want_runs=$5 want_rc=$6 count="$scratch/$1.count"
  bash "$here/lsan_retry.sh" bash "$scratch/fake.sh" "$count" "$said" "$text" "$first" >/dev/null 2>&1
  local rc=$? runs
  runs=$(cat "$count")
  if [ "$runs" != "$want_runs" ] || [ "$rc" != "$want_rc" ]; then
    echo "FAIL $name: $runs runs, exit $rc (want $want_runs runs, exit $want_rc)"
    failed=1
  else
    echo "ok   $name"
  fi
}
passed='[  PASSED  ] 1 test.'
check checker-crash "$passed" "$crash" 1 2 0
check leak-found "$passed" "$leak" 23 1 23
check asan-error "$passed" "$asan" 1 1 1
check failed-beside-crash '[  FAILED  ] A.B' "$crash" 1 1 1
check plain-failure '[  FAILED  ] A.B' '' 1 1 1
check clean-pass "$passed" '' 0 1 0
exit "$failed"
