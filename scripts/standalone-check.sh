#!/usr/bin/env bash
# The Standalone as a user runs it: started with a home of its own on the current X display, driven
# with xdotool (the preset list, a module dragged to another place, the editor's scale menu, the
# settings dialog), a picture taken after each step and
# checked not to be blank, then closed through its window and awaited: it must end by itself, with
# exit code 0. The preset box's command menu makes, renames and deletes a user preset and stores and
# reverts the default state, each step checked in the product file. Run it on a display of its own (scripts/private-display.sh), as CTest does:
#   scripts/private-display.sh scripts/standalone-check.sh <Standalone binary> <vantel-xshot> <picture folder>
set -euo pipefail

app="$1"
xshot="$2"
pictures="$3"
mkdir -p "$pictures"
rm -f "$pictures"/*.png

home="$(mktemp -d)"
pid=""
cleanup() {
    # Only when the check failed before the app ended: it must not outlive the display.
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    rm -rf "$home"
}
trap cleanup EXIT

fail() { echo "standalone-check: $*" >&2; exit 1; }

# Polls a command until it succeeds, for at most a generous limit (seconds); false when it never does.
poll() {
    local limit="$1"; shift
    local deadline=$((SECONDS + limit))
    until "$@" >/dev/null 2>&1; do
        [ "$SECONDS" -ge "$deadline" ] && return 1
        kill -0 "$pid" 2>/dev/null || fail "the Standalone ended early"
        sleep 0.1
    done
}
# As poll, for a condition that holds once the app has ended.
poll_quiet() {
    local limit="$1"; shift
    local deadline=$((SECONDS + limit))
    until "$@" >/dev/null 2>&1; do
        [ "$SECONDS" -ge "$deadline" ] && return 1
        sleep 0.1
    done
}

HOME="$home" XDG_CONFIG_HOME="$home/.config" "$app" >"$pictures/standalone.log" 2>&1 &
pid=$!

# Searched again until found: a window that goes while xdotool walks the tree ends that search
# with an X error.
found_window() { window="$(xdotool search --onlyvisible --name '^QVZ Vantel$' 2>/dev/null | head -n 1)"; [ -n "$window" ]; }
window=""
poll 180 found_window || fail "no window appeared"
echo "window $window"

# The client area: the editor (977 x 528 at 100 %) sits at its bottom, below the Standalone's bar.
geometry() { xdotool getwindowgeometry --shell "$window"; }
size_is() { eval "$(geometry)"; [ "$WIDTH" -ge "$1" ] && [ "$HEIGHT" -ge "$2" ]; }
editor_origin() {
    eval "$(geometry)"
    ex=$(((WIDTH - $1) / 2))
    ey=$((HEIGHT - $2 - ex))
}
# Clicks a point of the editor (editor coordinates) with a button.
click() {
    xdotool mousemove --window "$window" --sync $((ex + $1)) $((ey + $2)) click "$3"
}
# A picture of the window (or of the editor part of it), with at least the given number of colours.
picture() {
    poll 30 "$xshot" "$window" "$pictures/$1.png" "$2" "${@:3}" || fail "picture $1 is blank"
    echo "picture $1: $("$xshot" "$window" "$pictures/$1.png" "$2" "${@:3}")"
}

poll 60 size_is 977 528 || fail "the window never took the editor's size"
editor_origin 977 528
picture 01-opened 200 "$ex" "$ey" 977 528

# What the whole screen shows, as a checksum: a menu opening changes it.
screen_sum() { "$xshot" root "$home/screen.png" 1 >/dev/null && md5sum <"$home/screen.png"; }
screen_differs() { [ "$(screen_sum)" != "$1" ]; }
# True once the screen differs from $1 and shows the same picture twice in a row: a menu that has
# opened and finished drawing (a loaded machine draws it in pieces, and a click on a half-drawn
# menu is lost).
settled_sum=""
screen_settled_after() {
    local now
    now="$(screen_sum)"
    if [ "$now" != "$1" ] && [ "$now" = "$settled_sum" ]; then return 0; fi
    settled_sum="$now"
    return 1
}
# Waits until a menu opened over the screen $1 showed has finished drawing.
menu_drawn() {
    settled_sum=""
    poll 60 screen_settled_after "$1"
}

# The preset list opens below its box in the toolbar; Escape closes it.
# A click before the window takes input is lost; the user clicks again.
list_opened=""
for _ in 1 2 3 4 5; do
    before="$(screen_sum)"
    click 150 14 1
    if menu_drawn "$before"; then list_opened=1; break; fi
done
[ -n "$list_opened" ] || fail "the preset list did not open"
picture 02-preset-menu 50
xdotool key Escape

# The preset box's command menu (a right click on the box), as a user makes presets with it: each
# command opens its dialog window, a name is typed or the confirm button pressed, and the product
# file then holds the result. With user slots the menu always holds all its rows, so each command
# lies at one place below the box (editor coordinates at 100 %). A click before the menu is ready
# is lost: the menu is closed and opened again until the command's dialog shows.
conf="$home/.config/Orvane/QVZ Vantel.conf"
# Every preset the product file holds, one "<name>|<deleted>" line each.
stored() {
    python3 - "$conf" <<'PY'
import sys, xml.etree.ElementTree as ET
try:
    root = ET.parse(sys.argv[1]).getroot()
except Exception:
    sys.exit(0)
for p in root.iter('preset'):
    print(p.get('_Name_', '') + '|' + ('1' if p.get('_Deleted_', '0') in ('1', 'yes', 'true') else '0'))
PY
}
holds() { stored | grep -qxF "$1"; }
lacks() { ! stored | grep -qxF "$1"; }
gone() { ! xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
dialog=""
save_new=68; overwrite=89; delete=110; save_default=141; revert_default=162
# Opens the command menu and clicks the command at an editor y (a picture of the menu first, when
# named); true once the dialog titled $2 shows.
command_dialog() {
    local item_y="$1" title="$2" shot="${3:-}" before
    for _ in 1 2 3 4 5; do
        before="$(screen_sum)"
        click 150 14 3
        if menu_drawn "$before"; then
            if [ -n "$shot" ]; then picture "$shot" 50; shot=""; fi
            click 150 "$item_y" 1
            dialog="$(timeout 30 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)" && return 0
        fi
        xdotool key Escape
    done
    return 1
}
# Clicks a point of the dialog's content (below its title bar, which is what the window holds
# above the content's height).
dialog_click() {
    local content_height="$1" x="$2" y="$3"
    eval "$(xdotool getwindowgeometry --shell "$dialog")"
    xdotool mousemove --window "$dialog" --sync "$x" $((HEIGHT - content_height + y)) click 1
}
# Presses a dialog's button at a point of its content, again until the dialog titled $4 is gone: a
# click on a dialog that is not yet ready for it is lost, and the user clicks again.
confirm() {
    local content_height="$1" x="$2" y="$3" title="$4"
    for _ in 1 2 3 4 5; do
        dialog_click "$content_height" "$x" "$y" 2>/dev/null || true
        poll 10 gone "$title" && return 0
    done
    return 1
}
# Types a name into a name dialog (360 x 140, its field at 114..344 x 66..86) and confirms it with Return.
type_name() {
    dialog_click 140 229 76
    xdotool key --window "$dialog" ctrl+a BackSpace
    xdotool type --delay 20 "$1"
    xdotool key Return
}

command_dialog "$save_new" "CREATE USER PRESET" 02b-preset-commands || fail "the create dialog did not open"
type_name "Night Drive"
poll 30 holds "Night Drive|0" || fail "the created preset is not in the product file"
poll 30 gone "CREATE USER PRESET" || fail "the create dialog did not close"
picture 02c-preset-created 200 "$ex" "$ey" 977 528

# The user preset is selected: it can be overwritten and renamed.
command_dialog "$overwrite" "OVERWRITE USER PRESET" 02d-preset-commands-user || fail "the overwrite dialog did not open"
type_name "Night Drive Two"
poll 30 holds "Night Drive Two|0" || fail "the renamed preset is not in the product file"
poll 30 lacks "Night Drive|0" || fail "the old name stayed in the product file"
poll 30 gone "OVERWRITE USER PRESET" || fail "the overwrite dialog did not close"
picture 02e-preset-renamed 200 "$ex" "$ey" 977 528

# Deleted; the dialog (320 x 110) confirms with "Yes, Delete".
command_dialog "$delete" "DELETE USER PRESET" || fail "the delete dialog did not open"
picture 02f-delete-dialog 50
confirm 110 256 86 "DELETE USER PRESET" || fail "the delete dialog did not take the click"
poll 30 lacks "Night Drive Two|0" || fail "the deleted preset is still live in the product file"
poll 30 gone "DELETE USER PRESET" || fail "the delete dialog did not close"
picture 02g-preset-deleted 200 "$ex" "$ey" 977 528

# The live state as the default; the dialog (330 x 140) confirms with "Yes, overwrite".
command_dialog "$save_default" "OVERWRITE DEFAULT PRESET" || fail "the overwrite-default dialog did not open"
confirm 140 256 115 "OVERWRITE DEFAULT PRESET" || fail "the overwrite-default dialog did not take the click"
poll 30 holds "Default|0" || fail "the default state is not in the product file"
poll 30 gone "OVERWRITE DEFAULT PRESET" || fail "the overwrite-default dialog did not close"

# The stored default reverted; the dialog (360 x 140) confirms with "Yes, Delete".
command_dialog "$revert_default" "REVERT DEFAULT PRESET" 02h-preset-commands-default || fail "the revert dialog did not open"
confirm 140 296 116 "REVERT DEFAULT PRESET" || fail "the revert dialog did not take the click"
poll 30 lacks "Default|0" || fail "the reverted default is still live in the product file"
poll 30 gone "REVERT DEFAULT PRESET" || fail "the revert dialog did not close"
picture 02i-default-reverted 200 "$ex" "$ey" 977 528

# A module moves by drag and drop: the compressor's grab strip (the bottom 40 px of its panel) is
# dragged onto the peak limiter's, the rightmost of the four. The panels then lie in a new order,
# so what the first panel's place shows changes.
panel_sum() { "$xshot" "$window" "$home/panel.png" 1 "$ex" $((ey + 80)) 190 120 >/dev/null && md5sum <"$home/panel.png"; }
panel_differs() { [ "$(panel_sum)" != "$1" ]; }
before="$(panel_sum)"
xdotool mousemove --window "$window" --sync $((ex + 95)) $((ey + 508)) mousedown 1
for x in 150 250 350 450 550 585; do
    xdotool mousemove --window "$window" --sync $((ex + x)) $((ey + 508))
done
xdotool mouseup 1
poll 30 panel_differs "$before" || fail "dragging the compressor's strip moved no module"
picture 03-module-dragged 200 "$ex" "$ey" 977 528

# The editor's own menu (a right click on a bare part of a panel) sets the scale to 125 %. Keys
# sent before the menu is ready for them are lost: the scale stays, and the user tries again.
chose_125() {
    local before
    before="$(screen_sum)"
    click 8 228 3
    menu_drawn "$before" || return 1
    xdotool key Down Down Return
    poll 30 size_is 1221 660
}
scaled=no
for _ in 1 2 3 4 5; do
    if chose_125; then scaled=yes; break; fi
    xdotool key Escape
done
[ "$scaled" = yes ] || fail "the scale menu did not make the window 1221 x 660"
editor_origin 1221 660
picture 04-scale-125 200 "$ex" "$ey" 1221 660

# The settings button (the toolbar's gear, 52 px from the right edge at 125 %) opens the settings
# dialog over the editor.
before="$(screen_sum)"
click 1169 17 1
poll 30 screen_differs "$before" || fail "the settings dialog did not open"
picture 05-settings 200 "$ex" "$ey" 1221 660

# Closed as a user closes it: the window manager's close (Alt+F4), then the app ends by itself.
# The settings dialog is a window of its own: when the key reaches it (the window manager gives the
# activation late on a loaded machine), it closes the dialog, and the user presses it again.
ended() { ! kill -0 "$pid" 2>/dev/null; }
closed=""
for _ in 1 2 3 4 5; do
    xdotool windowactivate --sync "$window" key alt+F4 2>/dev/null || true
    if poll_quiet 20 ended; then closed=1; break; fi
done
[ -n "$closed" ] || fail "the Standalone did not end after its window was closed"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "the Standalone ended with exit code $status"
echo "the Standalone ended with exit code 0"
