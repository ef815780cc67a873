# What the comparisons of one build's programs with another's share (tests/windows/,
# tests/cross/): masking what differs by nature between two runs, and judging one run of both
# against each other. Sourced; the comparing script sets, before judge_run:
#   reference, subject              the sides' file prefixes in a run's folder ("linux", "windows")
#   reference_label, subject_label  their names in messages ("Linux", "Windows")
#   files_folder                    the suffix of each side's folder of files ("files": linux-files)
#   failures                        the count judge_run adds a differing run to
# and each run's own ordered, colour and crash (see judge_run).

# Times, thread ids, a benchmark's figures and the program's own name differ by nature between
# two runs. An emulator says so when the program it runs dies by a signal (qemu: "qemu: uncaught
# target signal 11 (Segmentation fault) - core dumped"); the program's own report is compared.
mask() {
    sed -E -e 's/[0-9]+\.[0-9]+s\b/<time>s/g' \
        -e 's/"exec_time": ?[0-9.e+-]+/"exec_time": <time>/g' \
        -e 's/time="[0-9.]+"/time="<time>"/g' \
        -e 's/timestamp="[^"]*"/timestamp="<stamp>"/g' \
        -e "s/thread '([^']*)' \\([0-9]+\\)/thread '\\1' (<id>)/g" \
        -e 's/^Usage: [^ ]+ /Usage: <program> /' \
        -e 's/bench: +[0-9,]+ ns\/iter \(\+\/- [0-9,]+\)( = [0-9,]+ [A-Z]?B\/s)?/bench: <measure>/g' \
        -e 's/"(median|deviation|mib_per_second)": ?[0-9.e+-]+/"\1": <measure>/g' \
        -e '/^qemu: uncaught target signal [0-9]+ \(.*\) - core dumped$/d'
}

# With several worker threads checks finish in any order: such runs are compared line by line
# as sets (a JUnit document one element a line).
canonical() {
    if ((ordered)); then
        mask
    else
        mask | sed 's/></>\n</g' | LC_ALL=C sort
    fi
}

# judge_run NAME OUT: compares the run of both sides in the folder OUT (SIDE.out, SIDE.err,
# SIDE.status, SIDE.log where written, and the files in SIDE-$files_folder) and says "same: NAME"
# or what differs. With crash=1 the run ends by a crash, whose status is each system's own:
# everything but the status is compared. With colour=1 the reference's report must hold escape
# sequences, or the case proves nothing.
judge_run() {
    local name=$1 out=$2
    local differs=0 part file
    for part in out err status log; do
        [[ -e $out/$reference.$part || -e $out/$subject.$part ]] || continue
        [[ $part == status ]] && ((${crash:-0})) && continue
        if ! diff <(canonical <"$out/$reference.$part" 2>/dev/null) \
            <(canonical <"$out/$subject.$part" 2>/dev/null) >"$out/$part.diff"; then
            differs=1
            echo "--- $name: $part differs ($reference_label < > $subject_label)"
            head -20 "$out/$part.diff"
        fi
    done
    local reference_files=$out/$reference-$files_folder subject_files=$out/$subject-$files_folder
    if ! diff <(ls -A "$reference_files") <(ls -A "$subject_files") >"$out/files.diff"; then
        differs=1
        echo "--- $name: the files written differ ($reference_label < > $subject_label)"
        head -20 "$out/files.diff"
    else
        for file in "$reference_files"/*; do
            [[ -e $file ]] || continue
            file=${file##*/}
            if ! diff <(canonical <"$reference_files/$file") <(canonical <"$subject_files/$file") \
                >"$out/file.diff"; then
                differs=1
                echo "--- $name: $file differs ($reference_label < > $subject_label)"
                head -20 "$out/file.diff"
            fi
        done
    fi
    if [[ ! -s $out/$reference.out && ! -s $out/$reference.err ]]; then
        echo "--- $name: the $reference_label run wrote nothing; the case proves nothing"
        differs=1
    fi
    if ((${colour:-0})) && ! grep -q $'\e\\[' "$out/$reference.out"; then
        echo "--- $name: the $reference_label run did not colour; the case proves nothing"
        differs=1
    fi
    if ((differs)); then
        failures=$((failures + 1))
    else
        echo "same: $name"
    fi
}
