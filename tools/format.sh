#!/usr/bin/env bash
# Formats every C++ file of the tree (tracked or new, not ignored) with the
# committed .clang-format, or with --check only reports the files that deviate
# (./test runs that, so an unformatted file fails before anything is compiled).
set -euo pipefail
cd "$(dirname "$0")/.."
fmt=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$fmt" ]; then
  echo "clang-format is not installed (Debian package clang-format)." >&2
  exit 1
fi
if [ "${1:-}" = "--check" ]; then
  bad=$(git ls-files -z --cached --others --exclude-standard '*.cpp' '*.h' | xargs -0 -n 40 -P "$(nproc)" "$fmt" --dry-run 2>&1 |
        sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning:.*/\1/p' | sort -u)
  if [ -n "$bad" ]; then
    echo "These files are not formatted with the committed .clang-format:" >&2
    echo "$bad" | sed 's/^/  /' >&2
    echo "Fix them with: tools/format.sh   (runs $fmt -i on every C++ file of the tree)" >&2
    exit 1
  fi
  exit 0
fi
git ls-files -z --cached --others --exclude-standard '*.cpp' '*.h' | xargs -0 -n 40 -P "$(nproc)" "$fmt" -i
