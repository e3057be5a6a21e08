# complete.fish SCRIPT DIR CASES OUT: loads ondra's fish completion and asks
# fish to complete each line of CASES in DIR; the candidates of each case
# end with a line of their own in OUT.
source $argv[1]
cd $argv[2]; or exit 1
echo -n > $argv[4]
for line in (cat $argv[3])
    echo (complete -C"$line" | string replace -r '\t.*' '' | sort | string join ' ') '<end>' >> $argv[4]
end
