# complete.zsh SCRIPT DIR CASES OUT: completes each line of CASES in a real
# interactive zsh on a pseudo-terminal, with ondra's zsh completion loaded
# and compadd wrapped to write the candidates it adds to OUT; each case ends
# with "<end>".
zmodload zsh/zpty
zmodload zsh/datetime
local script=$1 dir=$2 cases=$3 out=$4
: > $out
zpty z zsh -f -i
zpty -w z "PROMPT=''; autoload -Uz compinit; compinit -u -D; source ${(q)script}; cd ${(q)dir}"
zpty -w z "zstyle ':completion:*' insert-tab false; bindkey '^I' complete-word"
zpty -w z "compadd() { if [[ \${@[1,(i)(-|--)]} == *-(O|A|D)\\ * ]]; then builtin compadd \"\$@\"; return; fi; local -a hits; builtin compadd -A hits \"\$@\"; print -rn -- \"\${(j: :)hits} \" >> ${(q)out}; builtin compadd \"\$@\"; }"
zpty -w z "comppostfuncs=(ondra_quiet); ondra_quiet() { compstate[insert]=''; compstate[list]=''; }"
# The first completion of a new shell may come before its set-up has
# taken: one is made and dropped.
zpty -w -n z "ondra "$'\t'$'\025'
zpty -w z "print -r -- '<ready>' >> ${(q)out}"
local deadline=$(( EPOCHREALTIME + 10 ))
until grep -q '<ready>' $out; do
  (( EPOCHREALTIME > deadline )) && { print -u2 "the shell did not start"; exit 1; }
  zpty -r -t z junk 2>/dev/null
  sleep 0.05
done
: > $out
local line count=0
for line in "${(@f)$(<$cases)}"; do
  (( count++ ))
  zpty -w -n z "$line"$'\t'$'\025'
  zpty -w z "print -r -- '<end>' >> ${(q)out}"
  local deadline=$(( EPOCHREALTIME + 10 ))
  while (( $(grep -c '<end>' $out) < count )); do
    (( EPOCHREALTIME > deadline )) && { print -u2 "no completion for: $line"; exit 1; }
    zpty -r -t z junk 2>/dev/null
    sleep 0.05
  done
done
zpty -d z
