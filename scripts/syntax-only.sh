#!/bin/sh
# Compiler launcher of the syntax-checked twins (cmake/SyntaxCheck.cmake).
# Runs the compile command it is given (the compiler cache, when there is
# one, then the compiler) with -fsyntax-only: the compiler parses the unit,
# instantiates its templates and reports what its front end finds, but
# generates no code. The dependency file (-MD -MF) is still written, so a
# later build checks the unit again only when it or a header it includes
# changed. The object file the command names is left empty, so the build
# tool sees the step done.
out=
previous=
for argument in "$@"; do
  if [ "$previous" = "-o" ]; then
    out=$argument
  fi
  previous=$argument
done
"$@" -fsyntax-only || exit
if [ -n "$out" ]; then
  : > "$out"
fi
