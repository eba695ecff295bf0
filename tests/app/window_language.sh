#!/bin/sh
# The window takes its language from the system's preferred locales (SDL
# reads LANGUAGE, LC_ALL, LC_MESSAGES and LANG): each case runs the game
# for a moment on a virtual display with only that locale set, and reads
# the language it chose from its log. --lang wins over the locale.
set -eu
binary=$1

if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is missing (Debian package xvfb): tools/setup-debian installs it" >&2
  exit 1
fi
failed=""
check() {  # LOCALE EXPECTED [OPTION...]
  locale=$1 expected=$2
  shift 2
  said=$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG="$locale" \
    xvfb-run -a -s "-screen 0 1024x1024x24" "$binary" --until 0.5 "$@" 2>&1 >/dev/null | grep '^language: ' || true)
  if [ "$said" = "language: $expected" ]; then
    echo "LANG=$locale $*: $said"
  else
    echo "LANG=$locale $*: expected \"language: $expected\", the game said \"$said\""
    failed=yes
  fi
}
check ja_JP.UTF-8 ja
check pt_PT.UTF-8 pt-BR
check zh_CN.UTF-8 zh-Hans
check de_CH.UTF-8 de
check C en
check fr_FR.UTF-8 ar --lang ar
[ -z "$failed" ]
