# shellcheck shell=bash
# Shared by the benchmark scripts: the test input and the command line's
# equivalent of each engine mode.

# make_input SECONDS FILE: 640x480 at 25 fps, MPEG-4 + MP3 stereo 44.1 kHz.
make_input() {
  ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=size=640x480:rate=25:duration=$1" \
    -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=$1,pan=stereo|c0=c0|c1=c0" \
    -c:v mpeg4 -q:v 3 -c:a libmp3lame -b:a 128k "$2"
}

# make_hd_input SECONDS FILE: what a camera or phone gives today, 1280x720 at
# 25 fps, H.264 + AAC stereo 48 kHz in MP4.
make_hd_input() {
  ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=size=1280x720:rate=25:duration=$1" \
    -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=$1,pan=stereo|c0=c0|c1=c0" \
    -c:v libx264 -preset fast -crf 20 -pix_fmt yuv420p -c:a aac -b:a 192k "$2"
}

# input_for MODE SECONDS FOLDER: the input file a mode is measured on (made
# once per length and kind).
input_for() {
  local file
  if (($1 >= 200)); then
    file=$3/input$2-hd.mp4
    [[ -f $file ]] || make_hd_input "$2" "$file"
  else
    file=$3/input$2.avi
    [[ -f $file ]] || make_input "$2" "$file"
  fi
  echo "$file"
}

# cli_args MODE: the ffmpeg options that make what the engine makes in MODE.
cli_args() {
  case $1 in
    0) echo "-c:v mpeg1video -q:v 3 -g 15 -c:a mp2 -b:a 192k -f mpeg" ;;
    1) echo "-target pal-vcd" ;;
    2) echo "-c:v mpeg2video -q:v 3 -g 15 -c:a mp2 -b:a 192k -f vob" ;;
    3) echo "-target pal-svcd" ;;
    4) echo "-target pal-dvd" ;;
    100) echo "-c:v mpeg4 -q:v 3 -g 250 -c:a libmp3lame -b:a 192k -f avi" ;;
    101) echo "-c:v mpeg4 -vtag DIVX -q:v 4 -g 250 -c:a libmp3lame -b:a 128k -f avi" ;;
    200) echo "-c:v libx264 -preset veryfast -crf 21 -pix_fmt yuv420p -c:a aac -b:a 160k -movflags +faststart -f mp4" ;;
    201) echo "-c:v libx265 -preset veryfast -crf 26 -x265-params log-level=error -pix_fmt yuv420p -c:a libopus -b:a 128k -f matroska" ;;
    202) echo "-c:v libsvtav1 -preset 10 -crf 35 -pix_fmt yuv420p -c:a libopus -b:a 128k -f webm" ;;
  esac
}

extension_of() {
  case $1 in
    200) echo mp4 ;;
    201) echo mkv ;;
    202) echo webm ;;
    100 | 101) echo avi ;;
    *) echo mpg ;;
  esac
}
