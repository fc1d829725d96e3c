# shellcheck shell=bash
# What the scripts share. Sourcing it stops the script at the first error and moves to the root of
# the project.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

fail() {
  echo "${0##*/}: $*" >&2
  exit 1
}

# present <package>: whether the machine has what that Debian package provides, from any source.
# A package that is not listed here provides the command of its own name.
present() {
  case $1 in
    binutils) command -v nm && command -v readelf ;;
    clang) command -v clang++ ;;
    g++-multilib) echo '#include <string>' | g++ -m32 -E -x c++ - ;;
    googletest) test -d /usr/src/googletest/googletest ;;
    libbenchmark-dev) test -f /usr/include/benchmark/benchmark.h ;;
    libclang-rt-dev) test -f "$(clang++ -print-runtime-dir)/libclang_rt.fuzzer-x86_64.a" ;;
    llvm) command -v llvm-symbolizer ;;
    ninja-build) command -v ninja ;;
    qemu-user) command -v qemu-i386 ;;
    *) command -v "$1" ;;
  esac &>/dev/null
}

# Where apt's output goes while packages are installed.
packages_log=$PWD/build/packages.log

# What the README's steps need, from the demo to linking a host. Where a script cannot install, it
# asks for all of these at once, so that an administrator is asked only once.
readme_packages=(cmake ninja-build g++ googletest pkg-config)

# require <package>...: installs those that are missing, or says why it can't. Each step prints a
# line, and its output is shown only if it fails.
require() {
  # A fresh machine may be upgrading itself: apt waits for its lock rather than fail at once.
  local package missing=() user
  local apt=(env DEBIAN_FRONTEND=noninteractive apt-get -q -o DPkg::Lock::Timeout=600)
  for package; do
    present "$package" || missing+=("$package")
  done
  ((${#missing[@]})) || return 0

  present apt-get || cannot_install "there is no apt-get" "${missing[@]}"
  user=$(id -u) # not $EUID, so that a test can stand in for id
  ((user == 0)) || present sudo || cannot_install "you are not root, and there is no sudo" \
    "${missing[@]}"
  mkdir -p "${packages_log%/*}"
  : >"$packages_log"
  if ((user)); then
    ask_sudo "${missing[@]}"
    apt=(sudo "${apt[@]}")
  fi
  install_step "Updating the package lists" apt "${apt[@]}" update
  install_step "Installing ${missing[*]}" apt "${apt[@]}" install -y --no-install-recommends \
    "${missing[@]}"
}

# ask_sudo <package>...: makes sure that sudo will run apt, or says why it won't. A password is
# asked for on the terminal, which sudo reads itself; without one, sudo goes on only if it needs
# none.
ask_sudo() {
  echo "Asking sudo to run apt as root"
  sudo -n true &>/dev/null </dev/null && return
  terminal || cannot_install "sudo needs a password, and there is no terminal to ask for it on" "$@"
  logged sudo true && return
  cat "$packages_log" >&2
  cannot_install "sudo refused to run apt as root, as it says above" "$@"
}

# terminal: whether the script has a terminal, on which sudo could ask for a password.
terminal() {
  { : </dev/tty; } 2>/dev/null
}

# cannot_install <cause> <package>...: says why those packages cannot be installed, and how an
# administrator can install them with all that the README's steps need, and stops.
cannot_install() {
  local all=("${readme_packages[@]}") package
  for package in "${@:2}"; do
    [[ " ${all[*]} " == *" $package "* ]] || all+=("$package")
  done
  {
    echo "${0##*/}: cannot install ${*:2}: $1"
    if present apt-get; then
      echo "${0##*/}: for this and for every step of the README, an administrator can run"
      echo "  apt-get update && apt-get install --no-install-recommends ${all[*]}"
    else
      echo "${0##*/}: this and every step of the README need what these Debian packages provide:"
      echo "  ${all[*]}"
    fi
  } >&2
  exit 1
}

# logged <command>...: runs it with its output in the log. Nothing can answer a question there, so
# it reads nothing.
logged() {
  "$@" </dev/null >>"$packages_log" 2>&1
}

# install_step <line> <program> <command>...: prints the line, and runs the command with its output
# in the log. If it fails, shows the log, which is the program's output, and stops.
install_step() {
  echo "$1"
  logged "${@:3}" && return
  cat "$packages_log" >&2
  fail "${1,} failed: $2's output is above, and kept in $packages_log"
}

# require_preset <preset> [package...]: what the preset needs to build and run, and the packages.
require_preset() {
  local tools
  case $1 in
    release | asan) tools=(g++) ;;
    i386) tools=(g++ g++-multilib qemu-user) ;;
    clang) tools=(clang) ;;
    fuzz) tools=(clang libclang-rt-dev llvm) ;;
    *) fail "no preset '$1': choose release, asan, i386, clang or fuzz" ;;
  esac
  require cmake ninja-build "${tools[@]}" "${@:2}"
}

# configure <preset>: makes or refreshes build/<preset>.
configure() {
  cmake --preset "$1" --log-level=WARNING >/dev/null
}

# build <preset> [target...]: everything, unless targets are named.
build() {
  local targets=("${@:2}")
  configure "$1"
  cmake --build "build/$1" --target "${targets[@]:-all}"
}

# emulator <preset>: the command that starts the preset's programs, if they need one.
emulator() {
  [[ $1 != i386 ]] || echo qemu-i386
}

# run <preset> <program below build/<preset>> [argument...]
run() {
  $(emulator "$1") "build/$1/$2" "${@:3}"
}

# for_each <command>...: runs it once for each line of the input, on all cores. Fails if any fails.
for_each() {
  xargs --delimiter='\n' --max-args=1 --max-procs="$(nproc)" "$@"
}
