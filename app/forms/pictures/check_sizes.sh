#!/bin/sh
# Checks the rendered form pictures in DIR: each PNG must have exactly the size
# its control is laid out for, and the icon and the tree images must be
# transparent around their drawing while the button and caption pictures are
# opaque on the button face.
# Usage: check_sizes.sh DIR
set -u
dir=${1:?usage: check_sizes.sh DIR}
identify=/usr/bin/identify   # ImageMagick's; another convert/identify may come first on PATH

failed=0
while read -r name size ground; do
  png="$dir/$name.png"
  if [ ! -f "$png" ]; then
    echo "FAIL $name.png: missing"
    failed=1
    continue
  fi
  got=$("$identify" -format '%wx%h %[opaque]' "$png") || { echo "FAIL $name.png: unreadable"; failed=1; continue; }
  got_size=${got% *}
  got_opaque=$(echo "${got#* }" | tr 'A-Z' 'a-z')
  want_opaque=true
  [ "$ground" = transparent ] && want_opaque=false
  if [ "$got_size" != "$size" ]; then
    echo "FAIL $name.png: size $got_size, expected $size"
    failed=1
  elif [ "$got_opaque" != "$want_opaque" ]; then
    echo "FAIL $name.png: expected $ground ground (opaque=$got_opaque)"
    failed=1
  else
    echo "ok   $name.png $size $ground"
  fi
done <<'TABLE'
icon               128x128 transparent
button5_exit       45x20   opaque
button6_print      44x20   opaque
button7_search     50x20   opaque
button8_search     49x19   opaque
label3_captions    62x91   opaque
label4_captions    63x91   opaque
label5_captions    63x91   opaque
tree_category      14x13   transparent
tree_medicine      14x13   transparent
tree_medicine_open 14x13   transparent
TABLE
exit $failed
