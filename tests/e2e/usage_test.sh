#!/usr/bin/env bash
# A user's road through the real program on the shipped sample data, under Xvfb with jwm:
# typing a medicine's name shows its twelve paragraphs; the category tree lists the
# eleven categories, each with its own medicines; the advanced search for partial texts
# in two fields lists the medicines that hold both; the help button shows the topics'
# first text.
#   usage_test.sh <program folder> <data folder> <output folder>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x_session.sh
source "$here/x_session.sh"
run_in_x_session "$0" "$@"

source_folder=$2
data=$3
out=$4
expected() { python3 "$here/expected_from_data.py" "$data" "$@"; }

copy_program_folder "$source_folder"
: >"$out/usage.log"
: >"$out/program.log"
log() { echo "$*" | tee -a "$out/usage.log"; }

start_window_manager
bind_keys_for 麻黄 止痛 理气
start_program
wait_for_layout
wait_until_active

# Simple search: the focus is in the name box; the record shows once the name is complete.
name=麻黄
type_text "$name"
pane=$(read_pane)
[ "$pane" = "$(expected record "$name")" ] || {
  printf '%s\n' "$pane" >"$out/pane.txt"
  fail "typing $name did not show its record (see pane.txt)"
}
log "typed $name: its twelve paragraphs are shown"

# The category tree: the first item is the first category. For each category, open it
# and select its first medicine, whose record names the category; then go on to the next.
click_at 40 74
expected categories >"$out/categories.txt"
index=0
while IFS= read -r category; do
  index=$((index + 1))
  [ "$index" -gt 1 ] && keys Left Left Down
  keys Right Down
  pane=$(read_pane)
  first=$(expected first-of "$category")
  grep -qxF "【类    别】：$category" <<<"$pane" || fail "category $index: the pane shows no medicine of $category"
  grep -qxF "【药物名称】：$first" <<<"$pane" || fail "category $index: the first medicine is not $first"
  keys Tab  # back into the tree, its selection kept
done <"$out/categories.txt"
[ "$index" = 11 ] || fail "$index categories in the data, not 11"
log "the tree lists the 11 categories in order, each opening on its own first medicine"

# Advanced search: partial texts in 功能主治 (编辑框3) and 类别 (编辑框6).
click_at $((75 + 34)) 12
click_at $((66 + 65)) $((32 + 10))
type_text 止痛
click_at $((66 + 65)) $((104 + 10))
type_text 理气
click_at $((530 + 32)) $((104 + 10))
sleep 1
expected hits 功能主治=止痛 类别=理气 >"$out/hits.txt"
[ -s "$out/hits.txt" ] || fail "the data hold no medicine for the advanced search"
click_at 40 $((124 + 10))
index=0
while IFS= read -r hit; do
  index=$((index + 1))
  [ "$index" -gt 1 ] && keys Down
  pane=$(read_pane)
  grep -qxF "【药物名称】：$hit" <<<"$pane" || fail "hit $index is not $hit"
  keys Tab
done <"$out/hits.txt"
keys Down
pane=$(read_pane)
last=$(tail -1 "$out/hits.txt")
grep -qxF "【药物名称】：$last" <<<"$pane" || fail "the hit list goes on after $last"
log "the advanced search for 止痛 and 理气 lists: $(tr '\n' ' ' <"$out/hits.txt")"

# Help: the topics' first text fills the pane.
click_at $((147 + 34)) 12
pane=$(read_pane)
[ "$pane" = "$(expected first-help | tr -d '\r')" ] || fail "help did not show the first help text"
import -window root "$out/help.png"
log "help shows the first help text"
echo "PASS: simple search, the category tree, the advanced search and help on the sample data"
