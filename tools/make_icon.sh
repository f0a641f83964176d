#!/usr/bin/env bash
# Draws the desktop icon (packaging/ragbrawl.png): a blue stick fighter kicking a red one.
set -euo pipefail
out="${1:-$(dirname "$0")/../packaging/ragbrawl.png}"
convert -size 256x256 xc:none \
  -fill '#1d2333' -draw 'roundrectangle 8,8 248,248 40,40' \
  -stroke '#3d8bff' -strokewidth 14 -fill none -draw 'circle 84,62 84,84' \
  -draw 'line 84,84 96,150' -draw 'line 90,110 140,96' -draw 'line 90,110 52,136' \
  -draw 'line 96,150 60,210' -draw 'line 96,150 160,150' \
  -stroke '#ff4d4d' -draw 'circle 186,86 186,106' \
  -draw 'line 186,106 190,168' -draw 'line 188,126 222,150' -draw 'line 188,126 158,118' \
  -draw 'line 190,168 170,226' -draw 'line 190,168 214,224' \
  -stroke none -fill '#ffd23d' -draw 'polygon 160,132 172,140 168,150 180,158 164,158 160,170 152,158 140,160 150,150 144,140' \
  "$out"
