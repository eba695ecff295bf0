#!/bin/sh
# The window takes its language from the environment as gettext reads it
# (engine/backend/sdl/sdl_locales.h): each case runs the game for a moment
# on a virtual display with only those variables set, and reads the
# language it chose from its log. --lang wins over the locale.
set -eu
binary=$1

if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is missing (Debian package xvfb): tools/setup-debian installs it" >&2
  exit 1
fi
failed=""
check() {  # EXPECTED VARIABLE=VALUE... [-- OPTION...]
  expected=$1
  shift
  variables=""
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    variables="$variables $1"
    shift
  done
  [ $# -gt 0 ] && shift
  # shellcheck disable=SC2086
  said=$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG $variables \
    xvfb-run -a -s "-screen 0 1024x1024x24" "$binary" --until 0.5 "$@" 2>&1 >/dev/null | grep '^language: ' || true)
  if [ "$said" = "language: $expected" ]; then
    echo "$variables $*: $said"
  else
    echo "$variables $*: expected \"language: $expected\", the game said \"$said\""
    failed=yes
  fi
}
check ja LANG=ja_JP.UTF-8
check pt-BR LANG=pt_PT.UTF-8
check zh-Hans LANG=zh_CN.UTF-8
check zh-Hant LANG=zh_TW.UTF-8
check de LANG=de_CH.UTF-8
check ja LANGUAGE=ja:de LANG=de_DE.UTF-8
check ko LC_ALL=ko_KR.UTF-8
check sv LC_MESSAGES=sv_SE.UTF-8 LANG=de_DE.UTF-8
check he LANG=iw_IL.UTF-8
check en LANGUAGE=ja LC_ALL=C LANG=de_DE.UTF-8
check en LANG=C
check ar LANG=fr_FR.UTF-8 -- --lang ar
[ -z "$failed" ]
