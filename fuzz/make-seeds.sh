#!/usr/bin/env bash
# Writes the seed inputs of the fuzz corpora: the built-in list, the documented examples,
# strings at and just past each input limit, and hostile strings. Inputs that fuzzing
# found are added beside them with `-merge=1` (see README.md, "Fuzzing").
set -euo pipefail
cd "$(dirname "$0")"
out=corpus/siteswap
mkdir -p "$out"
seed() { printf '%s' "$2" > "$out/seed-$1"; }
rep() { local s=""; for ((i = 0; i < $2; i++)); do s+=$1; done; printf '%s' "$s"; }

# The built-in list and documented examples, valid and not.
n=0
for s in 5 5r 55rrq555 40 33355500333 5r1 8040 95551 7 7r 9 9r \
         3 531 432 12 0 12, 4,4 r3 3R "1 2" 1qq 20 441 11,9,7, 35, 3qqqqq 53q1; do
    seed "example-$((n++))" "$s"
done
seed empty ""

# Letters, multiplexes and synchronous pairs, valid and not.
for s in "(4,4)" "(4,2x)*" "(6x,4)*" "(2x,4x)" "([44],[44])(4,0)" "[33]" "24[54]" "[54][22]2" \
         "[32]3322" b1 a3b9c "(a,4)" c "(4,3)" "(4,4x)" "[3" "(4,4" "3(4,4)" "(4,4)*3" 3x \
         b,1 "[3,3]" "[]" "[[3]]" "(4r,4q)" "[3q3r]" "(4,4))" "([x4],2)" z "(,)" "*"; do
    seed "notation-$((n++))" "$s"
done
# Single throws and pairs mixed, '!', {n}, R and L, 'x' on single throws, repeats.
for s in "41x(4x,3)" "(4,2x)(2x,4)" "5{27}" "3(4,4)!" "(2x,1)!" "(3,3)!33" "R3L3" "R1x" \
         "((4,2x)(2x,4)^2)" "(3^2)" "5 3 1" "3*" "{}3" "{27" "(3^0)" "(^2)" "3!" "R(4,4)" \
         "((3^40)^40)" "L3" "[3^2]"; do
    seed "mixed-$((n++))" "$s"
done
# Recipes: 0x02 builds synchronous pairs, 0x03 a multiplex one throw a beat.
printf '\002\003\000\001\002\003\004\005\006\007\010\011' > "$out/seed-recipe-sync"
printf '\003\004\000\003\001\002\003\004\005\006\007\010' > "$out/seed-recipe-multiplex"

# At the limits and one past them.
seed len-4096-terms-1024 "$(rep 15q, 1024)"      # 15 balls, period 15360
seed len-4097 "$(rep 15q, 1024)5"
seed terms-1025 "$(rep 3 1025)"
seed value-999 "999,"
seed value-1000 "1000,"
seed q-5 "1qqqqq"
seed q-6 "3qqqqqq"
seed period-15984-balls-999 "$(rep 999, 16)"
seed period-past-limit "$(rep 999, 17)"
seed balls-35 "37,35,33,"

# Hostile: huge values, runs of marks and commas, non-ASCII, control bytes, 1 MB.
seed huge-value "99999999999999999999999999999999,"
seed int-max "2147483647,"
seed int-wrap "4294967296,0,"
seed huge-sum "$(rep 999, 1024)"
seed q-5000 "5$(rep q 5000)"
seed q-32 "1$(rep q 32)"
seed r-4000 "3$(rep r 4000)"
seed commas-4000 "5$(rep , 4000)"
seed commas-only ",,,,,,"
seed mixed-marks "5rq,rq,rq,3,,,1qq,r"
seed non-ascii $'\xef\xbc\x95'                   # fullwidth digit five
seed non-ascii-after $'3\xc3\xa9'
seed invalid-utf8 $'5\xff\xfe'
seed nul-inside $'3\x01'
seed minus "-3"
seed plus "+5"
printf '3\0003' > "$out/seed-nul"
rep 5 1048576 > "$out/seed-1mb-fives"
rep 1, 524288 > "$out/seed-1mb-ones-commas"
rep '[' 1048576 > "$out/seed-1mb-brackets"
rep '(4,2x)' 174763 > "$out/seed-1mb-pairs"
seed pairs-4096 "$(rep '(4,4)' 819)*"
seed multiplex-1024 "[$(rep 3 1024)]"
seed multiplex-1025 "[$(rep 3 1025)]"

out=corpus/listfile
mkdir -p "$out"
n=0
for s in '["5","5r","55rrq555","40","33355500333","5r1","8040","95551","7","7r","9","9r"]' \
         '[]' '[""]' '["531",5]' '{"list":["5"]}' '"5"' 'null' '[' '["\u00e9\ud83d\ude00"]' \
         '["\ud800"]' '["a\u0000b"]' '[[["5"]]]' '["5",]' $'\xef\xbb\xbf["5"]' '' \
         "[$(rep '"5",' 2000)\"5\"]" "$(rep '[' 5000)" \
         $'["531","441","caf\xe9","3"]' $'["5\xc0\xaf"]' \
         '["5",{"routine":"r","entries":[{"siteswap":"441","loops":3,"title":"t","style":"s"},{"siteswap":"54","loops":120}]}]' \
         '[{"routine":"r","entries":[{"loops":2},"531",{"siteswap":"5","loops":-1e999,"x":[{}]}]},{"routine":7}]' \
         '[{"siteswap":"3","rating" : [5,{"by":"\u00e9"}],"title":"t"},{"routine":"r","tag":null,"entries":[{"siteswap":"5","z":1}],"entries":2}]'; do
    printf '%s' "$s" > "$out/seed-$((n++))"
done

# Pattern files of every format, and what broke or could break their readers.
out=corpus/patternfile
mkdir -p "$out"
n=0
for s in $'; mine\r\n#GA=9.8\r\n%Style\r\n{10,0}{-10,0}\r\n/Three\r\n3 Cascade\r\n531\tBox\r\n' \
         '<?xml version="1.0"?><!DOCTYPE x><jml><patternlist><line display="Cascade &amp; more" notation="siteswap" anim="">pattern=3;dwell=0.5</line><line display="x" notation="siteswap" pattern="pattern=5"/></patternlist></jml>' \
         '<jml><pattern><title>Box</title><basepattern notation="siteswap">pattern=(4,2x)*;hands=x</basepattern></pattern></jml>' \
         '<line notation="siteswap"><![CDATA[pattern=5]]></line><!-- open' \
         '<line notation="siteswap">pattern=&#x35;&#53;&#1114112;&bogus;&</line>' \
         '["5","531"]' '[33]3' $'5\f3\n\v5\n#5\n;x\n 3 Title\n' $'\xef\xbb\xbf531\n' \
         $'\xff\xfe5\x00\n\x00' $'\xfe\xff\x005\x00 \xd8\x3d\xde\x00' $'\xff\xfe\x00\xd8x' \
         "$(rep '&' 4000)" "<line notation=\"siteswap\">pattern=$(rep '&amp' 2000)" \
         "[$(rep '[' 64)$(rep ']' 64)]" "[$(rep '[' 65)$(rep ']' 65)]" $'caf\xe9 Bo\xeete\n'; do
    printf '%s' "$s" > "$out/seed-$((n++))"
done
# Quadratic in the Juggling Lab reader until a reference's ';' was looked for nearby only.
mkdir -p regressions/patternfile/fixed regressions/patternfile/open
rep '&' 200000 > regressions/patternfile/fixed/ampersands-without-semicolon

# Recipes of valid siteswaps (byte 0x01 first, see SiteSwapFuzz.cpp).
out=corpus/siteswap
printf '\001\003\001\002\011\022\044' > "$out/seed-recipe-3"
printf '\001\013\005\007\003\001\200\201\377\020\040\100\002\004' > "$out/seed-recipe-12"

# Hand styles: every built-in name, lines, names, scales, and what a reader could trip on.
out=corpus/handstyle
mkdir -p "$out" regressions/handstyle/fixed regressions/handstyle/open
n=0
for s in "" Normal Reverse Shower "Half shower" Center "Mills Mess" Windmill Tennis \
         "Burke's Barrage" Wide "mills mess" "Shower, width 1.5, height 0.5" "{32,0}{10,0}" \
         "Mine: {32,0}{10,0} {-20,5}{30,-5}" "{1e3,-1e3}{0.5,+2}" "{1,2}{3" "{,}{,}" \
         "a}b: {1,2}{3,4}" ", width 2" "Normal, height 10" "{1,2}{3,4}, width 0" \
         "x: {1,2}{3,4}, width 2, width 3" "{nan,0}{0,0}" "$(rep '{1,1}{2,2}' 257)" \
         "$(rep '{1,1}{2,2} ' 256)" $'{1,2}\n{3,4}' "::{1,2}{3,4}" "{0x10,0}{0,0}"; do
    printf '%s' "$s" > "$out/seed-$((n++))"
done

# Routine files: the documented example, every refusal, and the comments and line endings.
out=corpus/routinefile
mkdir -p "$out"
n=0
for s in $'# warm up\n3 2\n531 1\n(4,4) 2\n5 1\n[33] 1\n' $'3 1\r\n441 3\r\n' $'3 1\n531\n' \
         $'531 0\n' $'531 100\n' $'3 x\n' $'3 1\n532 1\n' $'# only a comment\n\n' '' \
         $'(4,2x)*\t1 # sync\n24[54] 1\n41x(4x,3) 1\n' $'1 1\n9 1\n' $'3 1\n3 1\n3 99\n' \
         "$(rep $'3 1\n' 1001)" $'caf\xe9 1\n' $'5 3 1 2\n'; do
    printf '%s' "$s" > "$out/seed-$((n++))"
done
