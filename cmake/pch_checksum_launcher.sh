#!/bin/sh
# Compiler launcher of the precompiled header: runs the compile (through the compiler cache) and,
# when it made a .gch, writes its checksum beside it as <name>.gch.sum. The compiler cache reads
# that small file instead of hashing the 150 MB header again for every file that uses it
# (its setting pch_external_checksum, CCACHE_PCH_EXTSUM in scripts/env.sh), which made every cache hit cost seconds.
# The checksum is written in the same build step as the header, so no file that uses the header
# can see a stale one.
out=""
prev=""
for arg in "$@"; do
  [ "$prev" = "-o" ] && out="$arg"
  prev="$arg"
done
case "$out" in *.gch) rm -f "$out.sum" ;; esac
"$@" || exit $?
case "$out" in
  *.gch)
    sha256sum "$out" | cut -d' ' -f1 > "$out.sum.tmp" && mv -f "$out.sum.tmp" "$out.sum" ;;
esac
