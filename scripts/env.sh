# Shared settings of the build scripts (sourced, not run).
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$here/build"
# The compiler cache lives outside the clone, so every clone on this machine shares it.
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/kelu-ccache}"
export CCACHE_BASEDIR="$here"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
# rcc writes each file's time into the resources it makes; a fixed time keeps them the same in every
# clone, so the compiler cache serves them.
export QT_RCC_SOURCE_DATE_OVERRIDE=1
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-8G}"
export CCACHE_COMPRESS=1
# The precompiled header's checksum file (cmake/pch_checksum_launcher.sh) stands in for the header.
# (The cache reads this setting under that name only: a longer one is ignored without a word.)
export CCACHE_PCH_EXTSUM=1
jobs="${KELU_JOBS:-$(nproc 2>/dev/null || echo 2)}"
