# Sourced by test.sh and run.sh: lets the compiler cache serve every checkout
# of the tree, wherever it lies. Paths below the checkout are hashed relative
# to it, and the build folder's own path is left out of the hash (it is in
# the debug information), so a clean checkout in another folder finds what an
# earlier one compiled.
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
# A sanitizer build of today's tree fills about 150 MB of the (compressed)
# cache, the whole editor will take some eight times that: 10 GB keeps
# several versions of the sanitizer and release builds, unless the user
# chose a size.
if [ -z "${CCACHE_MAXSIZE:-}" ] && command -v ccache >/dev/null \
   && ccache -p 2>/dev/null | grep -q '^(default) max_size'; then
  export CCACHE_MAXSIZE=10G
fi
