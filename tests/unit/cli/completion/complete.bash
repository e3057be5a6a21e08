# complete.bash SCRIPT DIR CASES OUT: loads ondra's bash completion and
# completes each line of CASES in DIR as bash would on TAB (the line up to
# the cursor in COMP_LINE, its words in COMP_WORDS, split at blanks and at
# the "=" that bash also breaks words at); one line of OUT per case, its
# words sorted.
source "$1"
cd "$2" || exit 1
: > "$4"
while IFS= read -r line; do
  COMP_LINE=$line
  COMP_POINT=${#line}
  COMP_WORDS=()
  read -ra blanks <<< "$line"
  for word in "${blanks[@]}"; do
    while [[ "$word" == *=* ]]; do
      COMP_WORDS+=("${word%%=*}" "=")
      word=${word#*=}
    done
    COMP_WORDS+=("$word")
  done
  [[ "$line" =~ [[:space:]]$ ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _ondra ondra "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' >> "$4"
  echo '<end>' >> "$4"
done < "$3"
