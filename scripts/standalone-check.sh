#!/usr/bin/env bash
# The Standalone as a user runs it: started with a home of its own on the current X display, driven
# with xdotool (the preset list, a module dragged to another place, the editor's scale menu, the
# settings dialog), a picture taken after each step and
# checked not to be blank, then closed through its window and awaited: it must end by itself, with
# exit code 0. The preset box's command menu makes, renames and deletes a user preset and stores and
# reverts the default state, each step checked in the product file. A user preset made and
# overwritten with a knob turned is listed by its name after the application was closed and started
# again with the same home, and gives the knob's stored value; a stored default stays stored when a
# user preset is made from it, a new session starts from it, and after a session restored on
# another preset "Default" still gives it; a prefilled name is typed over;
# Ctrl+C puts the state code on the clipboard (read with xclip) and Ctrl+V of an edited code turns
# the knob. A name goes into a name dialog typed with no click into
# its field; a name typed in two parts around a drag of the dialog by its title bar is stored whole,
# and the share dialog's name field takes a name typed with no click (its copied code carries it). The window's own bar is pictured at 100, 125 and 150 % once it has painted, and the
# Audio/MIDI settings that its "Options" button opens. JUCE's own file choosers (Settings > Local
# Data's export and import, the Standalone's save and load of a state) are pictured, checked over
# the editor's centre, and given a file name typed with no click into their box; without a desktop
# or documents folder they start in the home folder with an empty file name box. Run it on a display of its own (scripts/private-display.sh), as CTest does:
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

: >"$pictures/standalone.log"

# Searched again until found: a window that goes while xdotool walks the tree ends that search
# with an X error.
found_window() { window="$(xdotool search --onlyvisible --name '^QVZ Vantel$' 2>/dev/null | head -n 1)"; [ -n "$window" ]; }

# The client area: the editor (977 x 528 at 100 %) sits at its bottom, below the Standalone's bar.
geometry() { xdotool getwindowgeometry --shell "$window"; }
size_is() { eval "$(geometry)"; [ "$WIDTH" -ge "$1" ] && [ "$HEIGHT" -ge "$2" ]; }
editor_origin() {
    eval "$(geometry)"
    ex=$(((WIDTH - $1) / 2))
    ey=$((HEIGHT - $2 - ex))
}

window_ready() { found_window && size_is 977 528; }
# Starts the Standalone with the check's home and waits for its window at the editor's size.
start_app() {
    HOME="$home" XDG_CONFIG_HOME="$home/.config" "$app" >>"$pictures/standalone.log" 2>&1 &
    pid=$!
    window=""
    poll 180 found_window || fail "no window appeared"
    # Searched again with each look: the window a start shows first can make way for another
    # (and a new start can reuse the old window's id).
    poll 60 window_ready || fail "the window never took the editor's size"
    echo "window $window"
    editor_origin 977 528
}

# Closed as a user closes it: the window manager's close (Alt+F4), then the app ends by itself.
# A dialog is a window of its own: when the key reaches it (the window manager gives the
# activation late on a loaded machine), it closes the dialog, and the user presses it again.
ended() { ! kill -0 "$pid" 2>/dev/null; }
close_app() {
    local closed="" status=0
    for _ in 1 2 3 4 5; do
        xdotool windowactivate --sync "$window" key alt+F4 2>/dev/null || true
        if poll_quiet 20 ended; then closed=1; break; fi
    done
    [ -n "$closed" ] || fail "the Standalone did not end after its window was closed"
    wait "$pid" || status=$?
    pid=""
    [ "$status" -eq 0 ] || fail "the Standalone ended with exit code $status"
    echo "the Standalone ended with exit code 0"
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

start_app
picture 01-opened 200 "$ex" "$ey" 977 528
# The Standalone's own bar: its title clear of its "Options" button, in JUCE's own look. Taken once
# the bar has painted at the window's width: after a scale change the window shows an unpainted band
# beyond the bar's former width until it repaints. That part (beyond the width at 100 %) holds the
# window's buttons once painted, and two captures of the bar in a row must be the same.
bar_sum=""
bar_painted() {
    local now
    eval "$(geometry)"
    if [ "$WIDTH" -gt 1000 ]; then
        "$xshot" "$window" "$home/band.png" 3 979 0 $((WIDTH - 979)) 26 >/dev/null || { bar_sum=""; return 1; }
    fi
    "$xshot" "$window" "$home/bar.png" 20 0 0 "$WIDTH" 26 >/dev/null || { bar_sum=""; return 1; }
    now="$(md5sum <"$home/bar.png")"
    if [ "$now" = "$bar_sum" ]; then return 0; fi
    bar_sum="$now"
    return 1
}
title_picture() {
    bar_sum=""
    poll 30 bar_painted || fail "the bar did not paint at the window's width for $1"
    eval "$(geometry)"
    picture "$1" 20 0 0 "$WIDTH" 26
}
title_picture 01a-title-100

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
    for _ in 1 2 3 4 5 6 7 8; do
        # A loaded machine can show the dialog after the wait for it gave up: it is taken then.
        dialog="$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1)"
        [ -n "$dialog" ] && return 0
        before="$(screen_sum)"
        click 150 14 3
        if menu_drawn "$before"; then
            if [ -n "$shot" ]; then picture "$shot" 50; shot=""; fi
            click 150 "$item_y" 1
            dialog="$(timeout 60 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)" && return 0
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
# Types $3 into the window $dialog, whose typing field takes the keys as soon as the window manager
# has activated it, never clicking into the field; then runs $4 (":" for nothing) and waits until
# the condition that follows holds. Keys sent before the window was active are lost; the user then
# clicks its title bar (the window's point $1,$2) and types again. With $5 "keep", the first attempt
# types into the field as it is (a name it shows is selected, an empty box takes the text as is);
# otherwise, and on every later attempt, the field is emptied first. The attempt that took is in
# $typed_attempt.
active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
type_until() {
    local bar_x="$1" bar_y="$2" text="$3" then="$4" first="$5"
    shift 5
    for typed_attempt in 1 2 3 4 5; do
        if [ "$typed_attempt" -gt 1 ]; then
            xdotool mousemove --window "$dialog" --sync "$bar_x" "$bar_y" click 1 2>/dev/null || true
        fi
        poll 10 active_is "$dialog" || continue
        [ "$first" = keep ] && [ "$typed_attempt" -eq 1 ] || xdotool key ctrl+a BackSpace
        xdotool type --delay 20 "$text"
        $then
        poll 20 "$@" && return 0
    done
    return 1
}
# Types a name into a name dialog and confirms it with Return, until the dialog titled $2 is gone.
# With $3 "over", the name is typed straight over the one the field shows, as a user renames.
type_name() {
    type_until 60 10 "$1" "xdotool key Return" "$([ "${3:-}" = over ] && echo keep || echo clear)" gone "$2" || return 1
    echo "typed \"$1\" into \"$2\" (attempt $typed_attempt), with no click into its field"
}

command_dialog "$save_new" "CREATE USER PRESET" 02b-preset-commands || fail "the create dialog did not open"
type_name "Night Drive" "CREATE USER PRESET" || fail "the create dialog did not take the name"
poll 30 holds "Night Drive|0" || fail "the created preset is not in the product file"
poll 30 gone "CREATE USER PRESET" || fail "the create dialog did not close"
picture 02c-preset-created 200 "$ex" "$ey" 977 528

# The user preset is selected: it can be overwritten and renamed.
command_dialog "$overwrite" "OVERWRITE USER PRESET" 02d-preset-commands-user || fail "the overwrite dialog did not open"
type_name "Night Drive Two" "OVERWRITE USER PRESET" over || fail "the overwrite dialog did not take the name"
poll 30 holds "Night Drive Two|0" || fail "the renamed preset is not in the product file: $(stored | tr '\n' ' ')"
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

# A name typed in two parts with the dialog dragged by its title bar in between (pressed on the
# bar, moved, released): the first part stays with the caret after it, so the preset is stored under
# the whole name. The first part is seen to have arrived by the confirm button, which a name
# enables (the dialog is 360 x 140, the button 120 x 26 at 226,102 of its content). The preset is
# deleted again, so that the steps below find the user slots as they were.
dialog_sum() {
    eval "$(xdotool getwindowgeometry --shell "$dialog")"
    "$xshot" "$dialog" "$home/dialog-part.png" 1 "$1" $((HEIGHT - 140 + $2)) "$3" "$4" >/dev/null && md5sum <"$home/dialog-part.png"
}
dialog_sum_differs() { [ "$(dialog_sum 226 102 120 26)" != "$1" ]; }
# Drags the dialog by its title bar by ($1, $2); true once the window manager shows it moved.
dialog_at() {
    local dx dy
    eval "$(xdotool getwindowgeometry --shell "$dialog")"
    dx=$((X - $1)); dy=$((Y - $2))
    [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ]
}
drag_dialog() {
    local from_x from_y step
    eval "$(xdotool getwindowgeometry --shell "$dialog")"
    from_x=$X; from_y=$Y
    xdotool mousemove --sync $((X + 60)) $((Y + 15)) mousedown 1
    for step in 1 2 3 4; do
        xdotool mousemove --sync $((from_x + 60 + $1 * step / 4)) $((from_y + 15 + $2 * step / 4))
    done
    xdotool mouseup 1
    poll 10 dialog_at $((from_x + $1)) $((from_y + $2))
}
command_dialog "$save_new" "CREATE USER PRESET" || fail "the create dialog did not open for Mix Bus"
empty_sum="$(dialog_sum 226 102 120 26)"
type_until 60 10 "Mix" : clear dialog_sum_differs "$empty_sum" || fail "the create dialog did not take \"Mix\""
dragged=""
for _ in 1 2 3 4 5; do
    if drag_dialog -80 60; then dragged=1; break; fi
done
[ -n "$dragged" ] || fail "dragging the create dialog by its title bar did not move it"
picture 02i2-create-dialog-dragged 50
poll 10 active_is "$dialog" || fail "the create dialog is not active after its drag"
xdotool type --delay 20 " Bus"
xdotool key Return
poll 20 gone "CREATE USER PRESET" || fail "the create dialog did not take Return after its drag"
poll 30 holds "Mix Bus|0" || fail "the name typed around the drag is not stored whole: $(stored | tr '\n' ' ')"
echo "typed \"Mix\", dragged the dialog by its title bar, typed \" Bus\": \"Mix Bus\" is stored"
command_dialog "$delete" "DELETE USER PRESET" || fail "the delete dialog did not open for Mix Bus"
confirm 110 256 86 "DELETE USER PRESET" || fail "the delete dialog did not take the click"
poll 30 lacks "Mix Bus|0" || fail "the deleted preset Mix Bus is still live in the product file"

# The clipboard as another program sees it (xclip). A code the check puts there is served by an
# xclip of its own until the Standalone takes the clipboard over.
clip_text() { timeout 10 xclip -o -selection clipboard 2>/dev/null; }
set_clip() {
    printf '%s' "$1" >"$home/clip.txt"
    xclip -i -selection clipboard "$home/clip.txt" </dev/null >/dev/null 2>&1
}
holds_code() { case "$(clip_text)" in "<QVZVantel "*"/>") return 0 ;; esac; return 1; }
# Ctrl+C; true once the clipboard holds a state code, which is then in $code. A key sent before the
# window holds the focus is lost: the user clicks a bare part of a panel and presses it again.
code=""
copy_code() {
    set_clip "nothing"
    for _ in 1 2 3 4 5; do
        xdotool key ctrl+c
        if poll 10 holds_code; then code="$(clip_text)"; return 0; fi
        click 8 228 1
    done
    return 1
}
# A parameter's value text in $code.
value_of() { printf '%s' "$code" | sed -n "s/.* $1=\"\([^\"]*\)\".*/\1/p"; }
# The output section's DRIVE knob, dragged up (a positive distance) or down; its value is read
# from the state code.
knob_x=728; knob_y=272
drag_knob() {
    local step
    xdotool mousemove --window "$window" --sync $((ex + knob_x)) $((ey + knob_y)) mousedown 1
    for step in 1 2 3 4 5 6; do
        xdotool mousemove --window "$window" --sync $((ex + knob_x)) $((ey + knob_y - step * $1 / 6))
    done
    xdotool mouseup 1
}
drive_is_not() { copy_code && [ "$(value_of outputDrive)" != "$1" ]; }
drive_is() { copy_code && [ "$(value_of outputDrive)" = "$1" ]; }
# Turns the knob until the state code shows another value than $1 (a drag begun before the app
# took the pointer is lost); the new value is then in $drive.
turn_knob() {
    local distance="$1" from="$2"
    for _ in 1 2 3 4 5; do
        drag_knob "$distance"
        if drive_is_not "$from"; then drive="$(value_of outputDrive)"; return 0; fi
    done
    return 1
}
# A stored preset's field, by the preset's name ("" when the file holds no live preset of that name).
stored_field() {
    python3 - "$conf" "$1" "$2" <<'PY'
import sys, xml.etree.ElementTree as ET
try:
    root = ET.parse(sys.argv[1]).getroot()
except Exception:
    sys.exit(0)
for p in root.iter('preset'):
    if p.get('_Name_') == sys.argv[2] and p.get('_Deleted_', '0') not in ('1', 'yes', 'true'):
        print(p.get(sys.argv[3], ''))
        break
PY
}
stored_is() { [ "$(stored_field "$1" "$2")" = "$3" ]; }
# What the preset box shows (its name field), as a checksum; the pointer rests elsewhere.
box_sum() {
    xdotool mousemove --window "$window" --sync $((ex + 8)) $((ey + 228))
    "$xshot" "$window" "$home/box.png" 1 $((ex + 70)) $((ey + 5)) 150 18 >/dev/null && md5sum <"$home/box.png"
}
box_is() { [ "$(box_sum)" = "$1" ]; }
# Picks a row of the preset list (editor y at 100 %: "Default" at 33, every row 21 lower, the user
# presets from 274), until the box shows what $2 summed: a click on a list not yet ready is lost.
pick_preset() {
    local row_y="$1" want="$2" before
    for _ in 1 2 3 4 5 6 7 8; do
        before="$(screen_sum)"
        click 150 14 1
        if menu_drawn "$before"; then
            click 110 "$row_y" 1
            poll 15 box_is "$want" && return 0
        fi
        xdotool key Escape
    done
    return 1
}
user_row() { echo $((274 + 21 * ($1 - 1000))); }

# A user preset with a name, a knob turned, the preset overwritten: the file holds the new value.
copy_code || fail "Ctrl+C put no state code on the clipboard"
echo "the state code begins: ${code:0:60}"
default_sum="$(box_sum)"
default_drive="$(value_of outputDrive)"
command_dialog "$save_new" "CREATE USER PRESET" || fail "the create dialog did not open for Mine"
type_name "Mine" "CREATE USER PRESET" || fail "the create dialog did not take Mine"
poll 30 holds "Mine|0" || fail "the preset Mine is not in the product file"
poll 30 gone "CREATE USER PRESET" || fail "the create dialog did not close"
turn_knob 40 "$default_drive" || fail "dragging the DRIVE knob changed no value (still $default_drive)"
mine_drive="$drive"
command_dialog "$overwrite" "OVERWRITE USER PRESET" || fail "the overwrite dialog did not open for Mine"
type_name "Mine" "OVERWRITE USER PRESET" || fail "the overwrite dialog did not take Mine"
poll 30 stored_is Mine outputDrive "$mine_drive" ||
    fail "Mine holds DRIVE $(stored_field Mine outputDrive) in the product file, not $mine_drive"
poll 30 gone "OVERWRITE USER PRESET" || fail "the overwrite dialog did not close"
mine_sum="$(box_sum)"
mine_row="$(user_row "$(stored_field Mine _No_)")"
echo "Mine (DRIVE $mine_drive) is in the list at y $mine_row"
picture 02j-mine-overwritten 200 "$ex" "$ey" 977 528

# Another preset is current when the application closes, so only the file can list Mine after
# the start.
pick_preset 33 "$default_sum" || fail "Default could not be chosen from the preset list"
close_app
start_app
picture 02k-started-again 200 "$ex" "$ey" 977 528

# Mine is listed by its name: chosen from the list, the box shows it as before and the knob has
# its stored value.
pick_preset "$mine_row" "$mine_sum" || fail "Mine could not be chosen from the preset list after the start"
poll 60 drive_is "$mine_drive" || fail "Mine gave DRIVE $(value_of outputDrive) after the start, not $mine_drive"
picture 02l-mine-after-start 200 "$ex" "$ey" 977 528

# A stored default stays stored when a user preset is made from it.
pick_preset 33 "$default_sum" || fail "Default could not be chosen from the preset list"
turn_knob -40 "$(value_of outputDrive)" || fail "dragging the DRIVE knob changed no value"
default_drive="$drive"
command_dialog "$save_default" "OVERWRITE DEFAULT PRESET" || fail "the overwrite-default dialog did not open"
confirm 140 256 115 "OVERWRITE DEFAULT PRESET" || fail "the overwrite-default dialog did not take the click"
poll 30 stored_is Default outputDrive "$default_drive" || fail "the stored default does not hold DRIVE $default_drive"
command_dialog "$save_new" "CREATE USER PRESET" || fail "the create dialog did not open for From Default"
type_name "From Default" "CREATE USER PRESET" || fail "the create dialog did not take From Default"
poll 30 holds "From Default|0" || fail "the preset From Default is not in the product file"
poll 30 gone "CREATE USER PRESET" || fail "the create dialog did not close"
pick_preset 33 "$default_sum" || fail "Default could not be chosen from the preset list"
poll 60 drive_is "$default_drive" ||
    fail "Default gave DRIVE $(value_of outputDrive) after a user preset was made from it, not the stored $default_drive"

# The stored default is the default of the next session too: the application is closed and
# started again without its own saved state (which restores the last session), so the instance
# starts as a new one does. The knob shows the stored value; another preset, then "Default", too.
close_app
rm -f "$home/.config/QVZ Vantel.settings"
start_app
poll 60 drive_is "$default_drive" || fail "a new session started at DRIVE $(value_of outputDrive), not the stored default $default_drive"
picture 02l2-stored-default-after-start 200 "$ex" "$ey" 977 528
pick_preset "$mine_row" "$mine_sum" || fail "Mine could not be chosen from the preset list"
poll 60 drive_is "$mine_drive" || fail "Mine gave DRIVE $(value_of outputDrive), not $mine_drive"
pick_preset 33 "$default_sum" || fail "Default could not be chosen from the preset list after the start"
poll 60 drive_is "$default_drive" || fail "Default gave DRIVE $(value_of outputDrive) in a new session, not the stored $default_drive"
echo "a new session starts from the stored default (DRIVE $default_drive), and Default gives it"

# The application closed on another preset and started again with its own saved state, as a host
# reopens a project: the last state comes back, and "Default" still gives the stored default.
pick_preset "$mine_row" "$mine_sum" || fail "Mine could not be chosen from the preset list"
poll 60 drive_is "$mine_drive" || fail "Mine gave DRIVE $(value_of outputDrive), not $mine_drive"
close_app
[ -s "$home/.config/QVZ Vantel.settings" ] || fail "the application saved no state of its own when it closed"
start_app
poll 60 box_is "$mine_sum" || fail "the restored session does not show Mine in the preset box"
poll 60 drive_is "$mine_drive" || fail "the restored session has DRIVE $(value_of outputDrive), not Mine's $mine_drive"
picture 02l3-restored-session 200 "$ex" "$ey" 977 528
pick_preset 33 "$default_sum" || fail "Default could not be chosen from the preset list after the restore"
poll 60 drive_is "$default_drive" ||
    fail "Default gave DRIVE $(value_of outputDrive) after a restored session, not the stored $default_drive"
picture 02l4-stored-default-after-restore 200 "$ex" "$ey" 977 528
echo "a restored session comes back as it was closed (Mine, DRIVE $mine_drive), and Default gives the stored $default_drive"

# Ctrl+V of an edited code turns the knob.
copy_code || fail "Ctrl+C put no state code on the clipboard"
pasted_drive="-4.0"
[ "$default_drive" != "$pasted_drive" ] || pasted_drive="-5.0"
edited="$(printf '%s' "$code" | sed "s/ outputDrive=\"[^\"]*\"/ outputDrive=\"$pasted_drive\"/")"
[ "$edited" != "$code" ] || fail "the state code holds no outputDrive: $code"
pasted=""
for _ in 1 2 3 4 5; do
    set_clip "$edited"
    xdotool key ctrl+v
    if poll 20 drive_is "$pasted_drive"; then pasted=1; break; fi
    click 8 228 1
done
[ -n "$pasted" ] || fail "Ctrl+V of a code with DRIVE $pasted_drive left DRIVE at $(value_of outputDrive)"
picture 02m-pasted 200 "$ex" "$ey" 977 528

# The Standalone's "Options" menu (its button at the left of the window's own bar) opens the
# Audio/MIDI settings in a window of their own, drawn in JUCE's look; Escape closes it.
settings_window=""
audio_settings_opened() {
    local before
    before="$(screen_sum)"
    xdotool mousemove --window "$window" --sync 38 13 click 1
    menu_drawn "$before" || return 1
    # The menu opens over the button, its first row under the pointer and so highlighted.
    xdotool key Return
    settings_window="$(timeout 20 xdotool search --sync --onlyvisible --name '^Audio/MIDI Settings$' | head -n 1)"
    [ -n "$settings_window" ]
}
# Runs a step (a command and its arguments) that opens a menu and takes a row of it until it works: a menu not yet ready for the
# keys stays open, and the user closes it with Escape and tries again.
until_opened() {
    for _ in 1 2 3 4 5; do
        "$@" && return 0
        xdotool key Escape
    done
    return 1
}
# Closes the window $1 with the keys $2, again until the window titled $3 is gone: keys sent before
# the window manager activated it went elsewhere.
close_with() {
    for _ in 1 2 3 4 5; do
        xdotool windowactivate --sync "$1" key "$2" 2>/dev/null || true
        poll 20 gone "$3" && break
    done
    poll 1 gone "$3"
}
until_opened audio_settings_opened || fail "Options > Audio/MIDI Settings... opened no window"
poll 30 "$xshot" "$settings_window" "$pictures/01b-audio-settings.png" 200 || fail "the Audio/MIDI settings are blank"
echo "picture 01b-audio-settings: $("$xshot" "$settings_window" "$pictures/01b-audio-settings.png" 200)"
close_with "$settings_window" Escape "Audio/MIDI Settings" || fail "the Audio/MIDI settings did not close"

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
# The window is the editor's width and a border each side.
width_is() { eval "$(geometry)"; [ "$WIDTH" -eq $(($1 + 2)) ]; }
# Chooses a scale with the keys ($1) in the menu; true once the window holds the editor's size.
choose_scale() {
    local before
    before="$(screen_sum)"
    click 8 228 3
    menu_drawn "$before" || return 1
    xdotool key $1
    poll 30 width_is "$2" && poll 30 size_is "$2" "$3"
}
scale_to() {
    until_opened choose_scale "$1" "$2" "$3" || fail "the scale menu did not make the window hold the editor at $2 x $3"
    editor_origin "$2" "$3"
}
scale_to "Down Down Return" 1221 660
picture 04-scale-125 200 "$ex" "$ey" 1221 660
title_picture 04a-title-125
scale_to "Down Down Down Return" 1465 792
title_picture 04a-title-150
scale_to "Down Down Return" 1221 660

# "Share State..." (the last row of the editor's own menu) opens its dialog centred over the
# editor, as every dialog does; the window manager's close (Alt+F4) closes it again.
share_opened() {
    local before
    before="$(screen_sum)"
    click 8 228 3
    menu_drawn "$before" || return 1
    xdotool key Up Return
    dialog="$(timeout 60 xdotool search --sync --onlyvisible --name '^SHARE PRESET$' | head -n 1)"
    [ -n "$dialog" ]
}
centred_on_editor() {
    local dx dy
    eval "$(xdotool getwindowgeometry --shell "$dialog")"
    dx=$((X + WIDTH / 2)); dy=$((Y + HEIGHT / 2))
    eval "$(geometry)"
    shown_at="$dx,$dy, the editor's centre $((X + ex + $1 / 2)),$((Y + ey + $2 / 2))"
    dx=$((dx - X - ex - $1 / 2)); dy=$((dy - Y - ey - $2 / 2))
    [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ]
}
until_opened share_opened || fail "Share State... opened no dialog"
shown_at=""
poll 30 centred_on_editor 1221 660 || { centred_on_editor 1221 660 || true; fail "the share dialog is not centred over the editor: its centre $shown_at"; }
picture 04b-share 200 "$ex" "$ey" 1221 660
# Its preset name field takes a name typed at once, with no click into it (not the code field
# below it), and "Copy to Clipboard" (19,412 of its 550 x 463 content at 125 %, 247 x 33) copies the
# code carrying the name. Keys sent before the window manager activated the dialog are lost; the
# user then clicks its title bar and types again.
holds_named_code() { case "$(clip_text)" in "<QVZVantel _preset_name=\"Bus Mix\" "*"/>") return 0 ;; esac; return 1; }
copy_code() { set_clip "nothing"; dialog_click 463 142 428; }
type_until 60 10 "Bus Mix" copy_code keep holds_named_code ||
    fail "the share dialog's code did not carry a name typed with no click: $(clip_text | head -c 80)"
echo "typed \"Bus Mix\" into \"SHARE PRESET\" (attempt $typed_attempt) with no click: the copied code begins $(clip_text | head -c 50)"
picture 04c-share-named 50
close_with "$dialog" alt+F4 "SHARE PRESET" || fail "the share dialog did not close"

# The settings button (the toolbar's gear, 52 px from the right edge at 125 %) opens the settings
# dialog over the editor.
before="$(screen_sum)"
click 1169 17 1
poll 30 screen_differs "$before" || fail "the settings dialog did not open"
picture 05-settings 200 "$ex" "$ey" 1221 660

# JUCE's own file choosers, shown where the desktop has no chooser program (as here): legible in
# JUCE's look, over the editor's centre, and taking a file name typed at once with no click into
# its box. Settings > Local Data > "Export Zip" and "Import Zip" first, then the Standalone's own
# "Save current state..." and "Load a saved state..." from its "Options" menu.
mkdir -p "$home/Desktop" "$home/Documents"
settings_dialog="$(xdotool search --onlyvisible --name '^SETTINGS$' | head -n 1)"
[ -n "$settings_dialog" ] || fail "no settings dialog"
# A point of the settings at 125 % (overlay coordinates, below the dialog's 38 px title bar).
settings_click() { xdotool mousemove --window "$settings_dialog" --sync "$1" $((38 + $2)) click 1; }
# Clicks until the window titled $3 shows (a click before the dialog is ready for it is lost);
# the window is then in $dialog.
chooser_opened() {
    dialog="$(xdotool search --onlyvisible --name "^$3\$" 2>/dev/null | head -n 1)"
    [ -n "$dialog" ] && return 0
    settings_click "$1" "$2"
    dialog="$(timeout 20 xdotool search --sync --onlyvisible --name "^$3\$" | head -n 1)"
    [ -n "$dialog" ]
}
# Pictures the chooser $dialog titled $1 as $2 once it has painted.
chooser_pictured() {
    poll 30 "$xshot" "$dialog" "$pictures/$2.png" 50 || fail "the chooser \"$1\" is blank"
    echo "picture $2: $("$xshot" "$dialog" "$pictures/$2.png" 50)"
}
# Waits until the chooser $dialog titled $1 shows over the editor's centre and pictures it.
chooser_shown() {
    shown_at=""
    poll 30 centred_on_editor 1221 660 || { centred_on_editor 1221 660 || true; fail "the chooser \"$1\" is not centred over the editor: its centre $shown_at"; }
    chooser_pictured "$1" "$2"
}
# Types a file name into the chooser titled $2 and confirms it with Return, until it is gone. With
# $3 "at-once", the first attempt types into the box as it opened, which must then be empty.
type_file_name() {
    type_until 300 12 "$1" "xdotool key Return" "$([ "${3:-}" = at-once ] && echo keep || echo clear)" gone "$2" || return 1
    echo "typed \"$1\" into \"$2\" (attempt $typed_attempt), with no click into its box"
}
local_data_shown() { settings_click 81 120; poll 5 "$xshot" "$settings_dialog" "$home/settings.png" 2; }
until_opened local_data_shown || fail "the Local Data page did not show"
export_opened() { chooser_opened 190 273 "File to be exported"; }
until_opened export_opened || fail "Export Zip opened no chooser"
chooser_shown "File to be exported" 06a-export-chooser
type_file_name "Desk Backup.zip" "File to be exported" || fail "the export chooser did not take the typed name"
poll 60 test -s "$home/Desktop/Desk Backup.zip" || fail "no package was exported under the typed name"
notice="$(timeout 60 xdotool search --sync --onlyvisible --name '^Local data export complete$' | head -n 1)"
[ -n "$notice" ] || fail "the export gave no notice"
close_with "$notice" Return "Local data export complete" || fail "the export notice did not close"
import_opened() { chooser_opened 190 390 "Select local data package to be imported"; }
until_opened import_opened || fail "Import Zip opened no chooser"
chooser_shown "Select local data package to be imported" 06b-import-chooser
close_with "$dialog" Escape "Select local data package to be imported" || fail "the import chooser did not close"
# Without a desktop folder the export chooser starts in the home folder with an empty file name
# box (not with "Desktop" in it, as if that were the file to write): a name typed at once is the
# whole name, and the package is written into the home folder. The box (in the chooser's 600 x 500
# window, 248 x 12 of it from 52,431) shows no text when it is one colour.
name_box_empty() {
    local shot colours
    shot="$("$xshot" "$dialog" "$home/name-box.png" 1 52 431 248 12)" || return 1
    colours="${shot##*, }"
    [ "${colours%% *}" -le 2 ]
}
rm -rf "$home/Desktop"
until_opened export_opened || fail "Export Zip opened no chooser without a desktop folder"
chooser_shown "File to be exported" 06c-export-chooser-home
poll 10 name_box_empty || fail "the export chooser's file name box is not empty without a desktop folder"
type_file_name "Home Backup.zip" "File to be exported" at-once || fail "the export chooser did not take the typed name"
poll 60 test -s "$home/Home Backup.zip" ||
    fail "no package was exported into the home folder under the typed name: $(ls -m "$home")"
notice="$(timeout 60 xdotool search --sync --onlyvisible --name '^Local data export complete$' | head -n 1)"
[ -n "$notice" ] || fail "the export gave no notice"
close_with "$notice" Return "Local data export complete" || fail "the export notice did not close"
close_with "$settings_dialog" alt+F4 "SETTINGS" || fail "the settings dialog did not close"

# The Standalone's "Options" menu: its rows under the first, which the pointer highlights.
state_chooser_opened() {
    local before
    dialog="$(xdotool search --onlyvisible --name "^$2\$" 2>/dev/null | head -n 1)"
    [ -n "$dialog" ] && return 0
    before="$(screen_sum)"
    xdotool mousemove --window "$window" --sync 38 13 click 1
    menu_drawn "$before" || return 1
    xdotool key $1
    dialog="$(timeout 20 xdotool search --sync --onlyvisible --name "^$2\$" | head -n 1)"
    [ -n "$dialog" ]
}
until_opened state_chooser_opened "Down Return" "Save current state" || fail "Save current state... opened no chooser"
chooser_shown "Save current state" 07a-save-state-chooser
type_file_name "Desk State" "Save current state" || fail "the save chooser did not take the typed name"
poll 60 test -s "$home/Documents/Desk State" || fail "no state was saved under the typed name"
until_opened state_chooser_opened "Down Down Return" "Load a saved state" || fail "Load a saved state... opened no chooser"
chooser_shown "Load a saved state" 07b-load-state-chooser
type_file_name "Desk State" "Load a saved state" || fail "the load chooser did not take the typed name"

close_app

# A user without a documents folder saves a state for the first time (a new session, no state file
# saved before): the chooser starts in the home folder with an empty file name box, and a name typed
# at once is saved there under exactly that name.
rm -f "$home/.config/QVZ Vantel.settings"
rm -rf "$home/Documents"
start_app
until_opened state_chooser_opened "Down Return" "Save current state" || fail "Save current state... opened no chooser without a documents folder"
chooser_pictured "Save current state" 07c-save-state-chooser-home
poll 10 name_box_empty || fail "the save chooser's file name box is not empty without a documents folder"
type_file_name "Home State" "Save current state" at-once || fail "the save chooser did not take the typed name"
poll 60 test -s "$home/Home State" || fail "no state was saved into the home folder under the typed name: $(ls -m "$home")"
close_app
