#!/usr/bin/env bash
# Installs everything the build, the program and the tests need on Debian 12.
# Idempotent: prints nothing and touches nothing when all is present.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(
  g++ cmake ninja-build ccache pkg-config git lld
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  qcoro-qt6-dev nlohmann-json3-dev libboost-dev libdouble-conversion-dev libicu-dev
  libsqlite3-dev libssl-dev
  qt6-websockets-dev qt6-httpserver-dev qt6-svg-dev qt6-pdf-dev qt6-webengine-dev
  qt6-multimedia-dev qt6-connectivity-dev qt6-serialport-dev
  qtkeychain-qt6-dev libavahi-client-dev
  libqrencode-dev libzint-dev libzxing-dev libusb-1.0-0-dev
  libxkbcommon-dev fonts-dejavu-core fonts-symbola xauth xvfb xdotool
  python3-fonttools python3-brotli
  clang-tools-14
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
command -v npm >/dev/null 2>&1 || missing+=(npm)

if ((${#missing[@]})); then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq >/dev/null
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Theme and receipt fonts come from the npm registry into third_party/fonts (not committed).
fonts_dir="$here/third_party/fonts"
font_names=(tajawal poppins rubik ibm-plex-sans-arabic cairo almarai amiri noto-naskh-arabic heebo)
font_pkgs=("${font_names[@]/#/@fontsource/}")
need_fonts=0
for f in "${font_names[@]}"; do
  [ -d "$fonts_dir/node_modules/@fontsource/$f/files" ] || need_fonts=1
done
if ((need_fonts)); then
  mkdir -p "$fonts_dir"
  [ -f "$fonts_dir/package.json" ] || echo '{"name":"kelu-fonts","private":true}' >"$fonts_dir/package.json"
  (cd "$fonts_dir" && npm install --silent --no-audit --no-fund "${font_pkgs[@]}" >/dev/null 2>&1)
fi
