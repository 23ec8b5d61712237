#!/usr/bin/env bash
# Writes packaging/windows/kavrel.ico (the icon of kavrel.exe and of its window class) from the
# application's SVG icon: six sizes, each stored as PNG, which Windows reads since Vista.
# The .ico is committed, so a Windows build needs neither this script nor its tools; run it
# again whenever the application icon changes.
#
#   scripts/make-windows-icon.sh [ICON.svg]    (default: the application icon under packaging/)
set -euo pipefail
cd "$(dirname "$0")/.."

source_svg=${1:-}
if [[ -z "$source_svg" ]]; then
  source_svg=$(find packaging -name '*.svg' -not -path 'packaging/windows/*' | sort | head -n1)
fi
if [[ -z "$source_svg" || ! -f "$source_svg" ]]; then
  echo "make-windows-icon: no application icon (SVG) found under packaging/; pass its path" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sizes=(16 24 32 48 64 256)
for s in "${sizes[@]}"; do
  rsvg-convert -w "$s" -h "$s" "$source_svg" -o "$work/$s.png"
done

python3 - "$work" packaging/windows/kavrel.ico "${sizes[@]}" <<'PY'
import struct, sys
work, out, sizes = sys.argv[1], sys.argv[2], [int(s) for s in sys.argv[3:]]
images = [open(f"{work}/{s}.png", "rb").read() for s in sizes]
header = struct.pack("<HHH", 0, 1, len(images))
offset = 6 + 16 * len(images)
entries = b""
for size, data in zip(sizes, images):
    edge = 0 if size >= 256 else size  # 0 stands for 256
    entries += struct.pack("<BBBBHHII", edge, edge, 0, 0, 1, 32, len(data), offset)
    offset += len(data)
with open(out, "wb") as f:
    f.write(header + entries + b"".join(images))
PY
echo "packaging/windows/kavrel.ico from $source_svg (${sizes[*]} px)"
