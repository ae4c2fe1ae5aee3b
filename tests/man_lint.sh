#!/usr/bin/env bash
# Every generated manual page is clean for mandoc's and groff's checkers: both print nothing.
#   tests/man_lint.sh DIR     (DIR holds the pages, *.1)
set -uo pipefail
shopt -s nullglob
pages=("$1"/*.1)
if [ ${#pages[@]} -eq 0 ]; then
  echo "no manual pages in $1"
  exit 1
fi
findings=$(for page in "${pages[@]}"; do
  mandoc -T lint -W warning "$page" 2>&1
  groff -man -ww -z "$page" 2>&1
done)
if [ -n "$findings" ]; then
  echo "$findings"
  exit 1
fi
echo "${#pages[@]} pages, no findings"
