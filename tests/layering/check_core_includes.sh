#!/usr/bin/env bash
# Fails when a core folder (or platform/ outside platform/qt) includes a Qt or GUI header.
set -u
root=${1:?project root}
cd "$root" || exit 2
hits=$(grep -rnE '#[[:space:]]*include[[:space:]]*[<"](Q[A-Za-z]|qt|QtCore|QtGui|QtWidgets|X11/|gtk)' \
    rules ai persistence session endgames energy duel \
    --include='*.h' --include='*.cpp' 2>/dev/null
  grep -rnE '#[[:space:]]*include[[:space:]]*[<"](Q[A-Za-z]|QtCore|QtGui|QtWidgets)' platform \
    --include='*.h' --include='*.cpp' 2>/dev/null | grep -v '^platform/qt/')
if [ -n "$hits" ]; then
  echo "core code includes Qt or GUI headers:"
  echo "$hits"
  exit 1
fi
echo "core folders are free of Qt and GUI includes"
