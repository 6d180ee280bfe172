#!/bin/bash
# screenshot_under_xvfb.sh SCREENSHOT CENSUS RUNTIME ASSETS SHOT [EMULATOR...]
# Takes the picture that scripts/run takes without a display (SCREENSHOT is the script that
# does it) of the stored model viewer as a new user's first run does: in a fresh folder
# holding a copy of the viewer's files (ASSETS) and with an empty shader cache, so that the
# first frames come late. The picture (kept as SHOT) shows the figure under the prompt, and
# the program ended on the Escape that the script sends.
screenshot=$1; census=$2; runtime=$3; assets=$4; shot=$5; shift 5
emulator="$*"

fail() { echo "$*"; exit 1; }

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
for file in 1 3 6 hat.3ds hat.bmp glasses.3ds glasses.bmp; do
  cp "$assets/$file" "$folder/" || fail "the viewer's file $file is missing"
done
mkdir "$folder/cache"
export XDG_CACHE_HOME="$folder/cache" MESA_SHADER_CACHE_DIR="$folder/cache"
rm -f "$shot"

(cd "$folder" && exec "$screenshot" "$shot" $emulator "$runtime") >"$folder/output" 2>&1 ||
  fail "the screenshot run failed: $(cat "$folder/output")"

# The census of an area of the picture brought back to the viewer's 800 x 600.
count() { # area
  convert "$shot" -resize '800x600!' ppm:- | $emulator "$census" $1 ||
    fail "the screenshot cannot be read"
}
read -r _ _ _ _ _ _ _ coloured _ _ <<<"$(count "0 16 800 584")"
read -r _ _ _ _ _ _ _ _ _ white <<<"$(count "0 0 330 16")"
[ "$coloured" -ge 2000 ] || fail "$shot: no figure in the scene (coloured $coloured)"
[ "$white" -ge 100 ] || fail "$shot: no prompt (white $white)"
echo "ok"
