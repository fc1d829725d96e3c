# shellcheck shell=bash
# What check-install checks of the names that a library exports, kept apart so that a test can run
# the same checks on a library of its own with faults planted in it.

# The standard library's own, by their mangled names: the templates that a library keeps out of line,
# which follow the compiler's inlining, and their statics.
standard='^_Z(Z|T[VIS])?N?[KVrRO]*St'

# exported_data <library>: the data that it exports, but for what the C++ runtime needs of its
# classes and the standard library's own.
exported_data() {
  nm --dynamic --defined-only "$1" | awk '$2 !~ /^[TWi]$/ { print $3 }' | grep -Ev "$standard" |
    c++filt | grep -Ev '^(vtable|typeinfo|typeinfo name|VTT|construction vtable) for ' || true
}

# interface <library>: the names that it exports, but for the standard library's own. The names
# are compared mangled, which both compilers do alike; their binding is not, as GCC makes weak, or
# unique, what Clang makes global.
interface() {
  nm --dynamic --defined-only --just-symbols "$1" | grep -Ev "$standard" | sort -u
}

# compiler <library>: clang or gcc. Clang's build holds GCC's mark too, from the startup files.
compiler() {
  if readelf --string-dump=.comment "$1" | grep -q 'clang version'; then
    echo clang
  else
    echo gcc
  fi
}

# export_faults <GCC's build> <Clang's build> <list>: what is wrong with what the two builds of a
# library export, a line for each fault; nothing if all is well. Each build exports exactly the data
# that the list names for the library, in lines of '<file name> <demangled name>', and both export
# the same names.
export_faults() {
  local gcc=$1 clang=$2 list=$3 name=${1##*/} build
  [[ $(compiler "$gcc") == gcc ]] || echo "$name: the first build is not GCC's"
  [[ $(compiler "$clang") == clang ]] || echo "$name: the second build is not Clang's"
  for build in "$gcc" "$clang"; do
    LC_ALL=C comm -3 <(exported_data "$build" | LC_ALL=C sort -u) \
      <(awk -v name="$name" '$1 == name { print substr($0, length(name) + 2) }' "$list" |
        LC_ALL=C sort -u) |
      sed "s/^\t/$name from $(compiler "$build") does not export the listed /; t
        s/^/$name from $(compiler "$build") exports data that no header marks: /"
  done
  { diff <(interface "$gcc" | c++filt) <(interface "$clang" | c++filt) || true; } |
    sed -n "s/^< /$name from gcc alone exports /p; s/^> /$name from clang alone exports /p"
}
