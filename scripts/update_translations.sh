#!/usr/bin/env bash
# Writes or refreshes translations/kaleidra_<language>.ts from the window's texts and the
# core's texts it shows (translations/core_texts.cpp), for a translator to fill in with Qt
# Linguist (qt6-l10n-tools); the build compiles each .ts named in packaging/qt_tools.cmake
# into the .qm the program loads from build/translations or, installed, from
# <prefix>/share/kaleidra/translations:
#   scripts/update_translations.sh de
set -euo pipefail
cd "$(dirname "$0")/.."
language=${1:?usage: update_translations.sh LANGUAGE}
lupdate=$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)
mkdir -p translations
# -I . resolves the includes ("window/main_window.h"), without which the classes in
# namespaces get the wrong translation contexts.
"$lupdate" -no-obsolete -I . window widgets translations/core_texts.cpp \
  -ts "translations/kaleidra_$language.ts"
