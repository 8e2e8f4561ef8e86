#!/usr/bin/env bash
# Writes or refreshes translations/kaleidra_<language>.ts from the window's texts, for a
# translator to fill in with Qt Linguist; `lrelease` makes the .qm file the program loads
# from <prefix>/share/kaleidra/translations (qt6-l10n-tools or qt6-tools-dev-tools):
#   scripts/update_translations.sh de
#   /usr/lib/qt6/bin/lrelease translations/kaleidra_de.ts
set -euo pipefail
cd "$(dirname "$0")/.."
language=${1:?usage: update_translations.sh LANGUAGE}
lupdate=$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)
mkdir -p translations
# -I . resolves the includes ("window/main_window.h"), without which the classes in
# namespaces get the wrong translation contexts.
"$lupdate" -I . window widgets translations/core_texts.cpp -ts "translations/kaleidra_$language.ts"
