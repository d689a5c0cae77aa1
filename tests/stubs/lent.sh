#!/bin/sh
# A Hub engine for the match tests that never answers "go" in time.
while read -r ligne; do
  case "$ligne" in
    hub) echo "id name=lent"; echo "wait" ;;
    init) echo "ready" ;;
    go*) sleep 30 ;;
    quit) exit 0 ;;
  esac
done
