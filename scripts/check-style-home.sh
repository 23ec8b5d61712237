#!/usr/bin/env bash
# Colours, text sizes and style sheets belong to src/ui/style/ (and the theme's values to
# src/core/theme/). Lists every line elsewhere that sets one and fails when there is any.
set -euo pipefail
cd "$(dirname "$0")/.."
pattern='setStyleSheet|#[0-9A-Fa-f]{6}\b|QColor\((0x|[0-9]+, *[0-9]+)|fromRgba?\(0x|Qt::(red|white|black|gray|darkGray|lightGray|green|blue|yellow)\b|rgba?\(|font-size|setPointSize|setPixelSize'
# The one exception: the grey a category gets when its stored colour cannot be read is data.
found=$(grep -rnE "$pattern" src --include='*.cpp' --include='*.h' |
  grep -v -e '^src/ui/style/' -e '^src/core/theme/' |
  grep -v '^src/data/models/category\.cpp:.*// grey, as for an unknown category' || true)
if [[ -n $found ]]; then
  echo "Style set outside src/ui/style/ (give the widget a role instead):"
  echo "$found"
  exit 1
fi
