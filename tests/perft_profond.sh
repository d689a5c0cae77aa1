#!/bin/sh
# Published leaf counts at full depth, checked through the command-line tool.
cli="$1"
fail=0
check() {  # expected depth fen [option]
  got=$("$cli" perft "$2" "$3" --quiet $4 | tail -n 1)
  if [ "$got" = "$1" ]; then echo "ok   perft $2 $3 $4 = $got"
  else echo "FAIL perft $2 $3 $4: expected $1, got $got"; fail=1; fi
}
check 41022423 9 W:W31-50:B1-20 --unique
check 41022614 9 W:W31-50:B1-20
check 258895763 10 W:W31-50:B1-20 --unique
check 258935682 10 W:W31-50:B1-20
check 6483971 8 W:W31-50:B1-20 --make
check 1910989 12 W:B12,13,14,16,18,19,21,23,24,26:W25,27,28,30,32,33,34,35,37,38 --unique
check 8558321 9 W:WK31-K50:BK1-K20 --unique
check 9041010 7 B:BK17,K24:W6,9,10,11,20,21,22,23,30,K31,33,37,41,42,43,44,46 --unique
check 11448262 7 W:W6,7,8,9,10:B41,42,43,44,45 --unique
exit $fail
