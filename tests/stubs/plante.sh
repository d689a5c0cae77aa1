#!/bin/sh
# A Hub engine for the match tests that dies when asked to think.
while read -r ligne; do
  case "$ligne" in
    hub) echo "id name=plante"; echo "wait" ;;
    init) echo "ready" ;;
    go*) exit 3 ;;
    quit) exit 0 ;;
  esac
done
