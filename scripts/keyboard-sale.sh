#!/usr/bin/env bash
# Sells at the till from the keyboard alone, in a real window on a virtual X display, as a new
# user would: a fresh profile against the local demo tenant, the account ID, the sign-in, a scan,
# a quantity command, the payment in cash typed on the keys, and the next invoice. Every key is a
# real X key event (xdotool); a picture of the screen after each step, once it settled, lands in
# build/screens/keyboard/.
#
#     bash scripts/keyboard-sale.sh
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
shots="$build_dir/screens/keyboard"

if [ -z "${KELU_KEYBOARD_DISPLAY:-}" ]; then
  bash "$here/scripts/install-deps.sh"
  cmake -S "$here" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELU_DEMO_TENANT=ON >/dev/null
  cmake --build "$build_dir" --parallel "$jobs" --target kelu kelu_demo_tenant kelu_screen_grab lintel_plugin \
    | grep -vE '^\[[0-9]+/[0-9]+\] ' || [ "${PIPESTATUS[0]}" -eq 0 ]
  rm -rf "$shots"
  mkdir -p "$shots"
  exec xvfb-run -a -s "-screen 0 1280x800x24" env KELU_KEYBOARD_DISPLAY=1 bash "${BASH_SOURCE[0]}" "$@"
fi

# ---- inside the virtual display ----------------------------------------------------------
profile="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$profile"
}
trap cleanup EXIT
export XDG_CONFIG_HOME="$profile/config" XDG_DATA_HOME="$profile/data" XDG_CACHE_HOME="$profile/cache"
export QT_QPA_PLATFORM=xcb

ca_file="$(sed -n 's/^KELU_DEMO_TENANT_CA_FILE:[A-Z]*=//p' "$build_dir/CMakeCache.txt")"
ca_file="${ca_file:-$build_dir/demo-tenant/ca.pem}"
rm -f "$ca_file"
"$build_dir/bin/kelu_demo_tenant" >"$profile/tenant.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 300); do
  [ -s "$ca_file" ] && break
  kill -0 "${pids[0]}" 2>/dev/null || { echo "keyboard-sale: the demo tenant did not start" >&2; cat "$profile/tenant.log" >&2; exit 1; }
  sleep 0.1
done

"$build_dir/bin/kelu" >"$profile/kelu.log" 2>&1 &
pids+=($!)
window="$(xdotool search --sync --onlyvisible --pid "${pids[1]}" | head -n 1)"
xdotool windowsize "$window" 1280 800 windowmove "$window" 0 0 windowfocus --sync "$window"

step=0
# shot NAME: the screen once it settled, as NN-NAME.png.
shot() {
  step=$((step + 1))
  "$build_dir/bin/kelu_screen_grab" "$shots/$(printf '%02d' "$step")-$1.png"
}
# keys KEY...: real key presses to the focused window, a little apart as a person types.
keys() { xdotool key --delay 60 "$@"; }
typed() { xdotool type --delay 40 "$1"; }

shot start
typed demo; keys Return; shot account-set
typed cashier1; keys Return
typed 's3cret pass'; keys Return; shot signed-in
# The services' home: the keyboard starts on the till's tile.
keys Return; shot till
# A scan: the scanner types the code and Enter into the field that has the focus.
typed 7291000001; keys Return; shot scanned
typed 7291000002; keys Return
# Three of the last item.
typed '*3'; keys Return; shot quantity
# Ctrl+S pays; the amount is typed on the keys, Enter confirms, Enter again starts the new invoice.
keys ctrl+s; shot payment-sheet
# The cash covers the invoice (981.44 in the demo catalog), so Enter confirms it.
typed 1000; shot cash-typed
keys Return; shot paid
keys Return; shot new-invoice
typed 7291000003; keys Return; shot next-sale

echo "keyboard-sale: $step pictures in $shots"
