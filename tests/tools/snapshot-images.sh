#!/bin/sh
# halvane-snapshot refuses a picture without its images: a folder without
# them and one whose files are not PNGs each fail with a message naming the
# file, and write no picture.
# usage: snapshot-images.sh TOOL IMAGE_FOLDER
tool=$1
images=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/none" "$work/junk" "$work/one-short"
for f in "$images"/*.png; do
  printf 'not an image' > "$work/junk/$(basename "$f")"
  cp "$f" "$work/one-short/"
done
rm "$work/one-short/vumeter-vardole.png"

fail=0
check() { # folder, expected message
  if "$tool" --images "$work/$1" "$work/$1.png" 2> "$work/err"; then
    echo "FAIL: $1: exit 0"; fail=1
  fi
  if ! grep -q "$2" "$work/err"; then
    echo "FAIL: $1: no \"$2\" in:"; cat "$work/err"; fail=1
  fi
  if [ -e "$work/$1.png" ]; then
    echo "FAIL: $1: a picture was written"; fail=1
  fi
}
check none "missing image $work/none/bkg-vardole.png"
check junk "cannot decode the image $work/junk/room-selector-vardole.png"
check one-short "missing image $work/one-short/vumeter-vardole.png"
[ "$(grep -c image "$work/err")" = 1 ] || { echo "FAIL: one-short: more than one image reported"; fail=1; }
"$tool" --silent --images "$images" "$work/ok.png" > /dev/null || { echo "FAIL: the real images failed"; fail=1; }
exit $fail
