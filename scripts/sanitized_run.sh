# Shared by scripts/soak and scripts/monkey (sourced, not run): building the game, running it headless
# under the sanitizers of the asan preset, and reading what they reported.

# Builds the game in a preset (asan, release or debug); does nothing more when it is up to date.
build_game() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" --target swerve -j "${JOBS:-4}" >/dev/null
}

# freeze_game PRESET DIR: copies the built game and its assets into DIR/game. A long run plays that copy,
# so that a checkout that changes under it (a rebase, a rebuild) cannot hand a running game scenes
# that its binary does not know, nor a sanitizer report the lines of another build.
freeze_game() {
  rm -rf "$2/game"
  mkdir -p "$2/game"
  cp "build/$1/swerve" "$2/game/swerve"
  cp -r assets "$2/game/assets"
}

# run_sanitized DIR COMMAND...: runs COMMAND headless with leak detection on and the suppressions of
# the test suite (inside system libraries only); its stderr goes to DIR/stderr.txt. The exit status
# is the command's. ASan's options are the asan test preset's (see tests/lsan.supp).
run_sanitized() {
  local dir=$1; shift
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null LANG=en_US.UTF-8 \
  ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 \
  LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS=print_stacktrace=1 \
    "$@" >"$dir/stdout.txt" 2>"$dir/stderr.txt"
}

# The first line of any report: ASan, LSan and UBSan errors ("ERROR: LeakSanitizer: detected memory
# leaks"), UBSan's checks ("file.cpp:12:5: runtime error: ...") and ASan's warnings.
sanitizer_report="(ERROR|WARNING): [A-Za-z]*Sanitizer|runtime error:"

# report_sanitizers DIR STATUS NAME: fails, showing the report, when the sanitizers found anything or
# the run did not end with status 0.
report_sanitizers() {
  local dir=$1 status=$2 name=$3
  if grep -qE "$sanitizer_report" "$dir/stderr.txt"; then
    echo "$name: FAILED: the sanitizers reported:" >&2
    grep -E -A40 "$sanitizer_report" "$dir/stderr.txt" | head -80 >&2
    return 1
  fi
  if [ "$status" -ne 0 ]; then
    echo "$name: FAILED: the game ended with status $status:" >&2
    tail -20 "$dir/stderr.txt" >&2
    return 1
  fi
  echo "$name: no sanitizer report"
}

# memory_report LOG PATTERN NAME: prints the log's memory lines that match PATTERN under NAME, then
# how far the peak went between the first of them and the last: what shows whether memory grows.
memory_report() {
  local log=$1 pattern=$2 name=$3
  { grep -E "$pattern" "$log" || true; } | sed -E "s/^[A-Za-z]+: /$name: /" | awk -v name="$name" '
    { print }
    match($0, /peak [0-9.]+ MB/) {
      peak = substr($0, RSTART + 5, RLENGTH - 8) + 0
      at = $2 " " $3; sub(/:$/, "", at)
      if (first == "") { first = peak; firstAt = at }
      last = peak; lastAt = at
    }
    END {
      if (first != "") printf "%s: peak memory %.1f MB after %s, %.1f MB after %s (%+.1f MB)\n", name, first, firstAt, last, lastAt, last - first
    }'
}
