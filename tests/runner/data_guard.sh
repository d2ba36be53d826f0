#!/usr/bin/env bash
# The checkout's data/ must be the same after the tests as before them: a
# player's best score lives there. `snapshot` records every path under it
# with its kind, mode and content; `check` compares with the record.
set -euo pipefail
export LC_ALL=C
what=$1 data=$2 record=$3

listing() {
  cd "$data"
  find . -printf '%y %m %p\n' | sort
  find . -type f -print0 | sort -z | xargs -0 -r sha256sum
}

case $what in
  snapshot) listing >"$record" ;;
  check)
    if ! diff -u "$record" <(listing); then
      echo "FAIL: the tests changed $data (lines with - were there before, + are new)"
      exit 1
    fi
    echo "$data unchanged ($(grep -c '' "$record") lines of record)"
    ;;
  *) echo "usage: $0 snapshot|check DATA_DIR RECORD" >&2; exit 2 ;;
esac
