#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from what clang-format (the root .clang-format)
# makes of it, and lists those files. `--fix` formats them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
  ./scripts/install-deps.sh --with-tests
fi
# New files count before they are added (a file only git add would show slipped through
# before); files deleted but not yet committed do not.
files=()
while IFS= read -r f; do
  [ -f "$f" ] && files+=("$f")
done < <(git ls-files --cached --others --exclude-standard --deduplicate '*.cpp' '*.h' '*.cc' '*.hpp')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
# One clang-format run over every file: a run per file spent ten times as long starting
# clang-format as formatting. It reports each difference as FILE:LINE:COL: error: ...
if out=$(clang-format --dry-run --Werror "${files[@]}" 2>&1); then
  echo "format: all ${#files[@]} files formatted"
  exit 0
fi
mapfile -t bad < <(printf '%s\n' "$out" |
  sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ ${#bad[@]} -eq 0 ]; then  # it failed otherwise: show why
  printf '%s\n' "$out" >&2
  exit 1
fi
printf 'not formatted (run scripts/check-format.sh --fix):\n' >&2
printf '  %s\n' "${bad[@]}" >&2
exit 1
