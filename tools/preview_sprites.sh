#!/bin/sh
# Renders every sprite through svg_check (SDL_image, as the game does) and builds contact
# sheets and a portrait scene mock-up to judge the look as a whole.
#   tools/preview_sprites.sh [svg_check binary] [output dir]
# Needs ImageMagick (montage, convert).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
check=${1:-$here/../build-tools/svg_check}
out=${2:-$here/../build-tools/preview}
sprites=$here/../assets/sprites
mkdir -p "$out/png"
"$check" --out "$out/png" --height 256 "$sprites"/*.svg
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf

sheet() {  # sheet NAME BACKGROUND files...
  name=$1; bg=$2; shift 2
  montage -font "$font" -pointsize 14 -label '%t' -background "$bg" -geometry '+12+12' \
    -tile 6x "$@" "$out/$name.png"
  echo "wrote $out/$name.png"
}
cd "$out/png"
sheet sheet_characters '#BFE6FF' diz_*.png pixel_*.png trail_*.png fx_*.png
sheet sheet_obstacles '#8CCBF2' obstacle_*.png health.png btn_up.png btn_down.png app_icon.png
sheet sheet_interface '#BFE6FF' panel.png button_*.png toggle_*.png music_*.png sfx_*.png icon_*.png logo.png white.png
sheet sheet_backgrounds '#777777' bg_*.png

# A 9:16 portrait view: background layers at full height, each tiled twice, with the
# character, the obstacles and the HUD on top at about the sizes a scene would use.
h=1280; w=720
for l in sky clouds far_hills mid_hills near_ground; do
  "$check" --render "$sprites/bg_$l.svg" 0 $h "$out/layer_$l.png" >/dev/null
done
convert -size ${w}x${h} xc:none \
  \( "$out/layer_sky.png" "$out/layer_sky.png" +append -crop ${w}x${h}+1700+0 \) -composite \
  \( "$out/layer_clouds.png" "$out/layer_clouds.png" +append -crop ${w}x${h}+2300+0 \) -composite \
  \( "$out/layer_far_hills.png" "$out/layer_far_hills.png" +append -crop ${w}x${h}+2400+0 \) -composite \
  \( "$out/layer_mid_hills.png" "$out/layer_mid_hills.png" +append -crop ${w}x${h}+2450+0 \) -composite \
  \( "$out/layer_near_ground.png" "$out/layer_near_ground.png" +append -crop ${w}x${h}+2500+0 \) -composite \
  +repage "$out/scene_bg.png"
"$check" --render "$sprites/diz_1.svg" 150 150 "$out/s_diz.png" >/dev/null
"$check" --render "$sprites/obstacle_spike.svg" 190 190 "$out/s_spike.png" >/dev/null
"$check" --render "$sprites/obstacle_storm.svg" 210 210 "$out/s_storm.png" >/dev/null
"$check" --render "$sprites/obstacle_thorns.svg" 0 420 "$out/s_thorns.png" >/dev/null
"$check" --render "$sprites/trail_rainbow.svg" 0 60 "$out/s_rainbow.png" >/dev/null
"$check" --render "$sprites/health.svg" 64 64 "$out/s_health.png" >/dev/null
"$check" --render "$sprites/btn_up.svg" 150 150 "$out/s_up.png" >/dev/null
"$check" --render "$sprites/btn_down.svg" 150 150 "$out/s_down.png" >/dev/null
"$check" --render "$sprites/pixel_0.svg" 128 128 "$out/s_pixel.png" >/dev/null
convert "$out/scene_bg.png" \
  \( "$out/s_rainbow.png" "$out/s_rainbow.png" "$out/s_rainbow.png" +append \) -geometry +0+585 -composite \
  "$out/s_diz.png" -geometry +130+540 -composite \
  "$out/s_spike.png" -geometry +470+300 -composite \
  "$out/s_storm.png" -geometry +430+700 -composite \
  "$out/s_thorns.png" -geometry +620+0 -composite \
  "$out/s_pixel.png" -geometry +40+320 -composite \
  "$out/s_health.png" -geometry +24+24 -composite "$out/s_health.png" -geometry +92+24 -composite \
  "$out/s_up.png" -geometry +30+1100 -composite "$out/s_down.png" -geometry +540+1100 -composite \
  "$out/scene_portrait.png"
echo "wrote $out/scene_portrait.png"

# Seams: each background tiled three times side by side, shrunk
for l in clouds far_hills mid_hills near_ground sky; do
  convert "$out/layer_$l.png" "$out/layer_$l.png" "$out/layer_$l.png" +append -resize 1800x "$out/tile_$l.png"
done
convert -background '#777777' "$out"/tile_*.png -append "$out/sheet_tiling.png"
echo "wrote $out/sheet_tiling.png"
