# shellcheck shell=bash
# Shared by the benchmark scripts: the test input and the command line's
# equivalent of each engine mode.

# make_input SECONDS FILE: 640x480 at 25 fps, MPEG-4 + MP3 stereo 44.1 kHz.
make_input() {
  ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=size=640x480:rate=25:duration=$1" \
    -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=$1,pan=stereo|c0=c0|c1=c0" \
    -c:v mpeg4 -q:v 3 -c:a libmp3lame -b:a 128k "$2"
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
  esac
}

extension_of() { if (($1 >= 100)); then echo avi; else echo mpg; fi; }
