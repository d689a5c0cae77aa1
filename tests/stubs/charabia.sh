#!/bin/sh
# A Hub engine for the match tests that answers with garbage and illegal moves.
n=0
while read -r ligne; do
  case "$ligne" in
    hub) echo "id name=charabia"; echo "wait" ;;
    init) echo "ready" ;;
    go*)
      n=$((n + 1))
      echo 'info depth=x "unterminated'
      if [ $((n % 2)) -eq 0 ]; then echo "done move=12-99"; else echo "done move=50-45"; fi ;;
    quit) exit 0 ;;
  esac
done
