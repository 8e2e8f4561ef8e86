#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# CI on a fresh machine: makes a Debian 12 minbase chroot with debootstrap, clones this
# repository's checked-out commit into it and runs .ci/run there with CI=true, as CI runs it
# on a new machine. Needs root and Debian's mirrors; prints the time taken.
#   scripts/fresh_check.sh [--keep] [FOLDER]
# FOLDER (default: a new folder under /var/tmp) receives the chroot and the logs; the chroot
# is removed afterwards unless the run failed or --keep is given (`chroot FOLDER/root bash`
# looks inside).
set -euo pipefail
keep=false
if [[ "${1:-}" == "--keep" ]]; then
  keep=true
  shift
fi
source=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
commit=$(git -C "$source" rev-parse HEAD)
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
[[ $(id -u) -eq 0 ]] || { echo "fresh_check: needs root (debootstrap, chroot, mount)" >&2; exit 1; }
work=${1:-$(mktemp -d /var/tmp/kaleidra-fresh.XXXXXX)}
mkdir -p "$work"
work=$(realpath "$work")
root=$work/root
start=$SECONDS

if ! command -v debootstrap >/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends debootstrap ||
    { apt-get update -q && DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -q --no-install-recommends debootstrap; }
fi

mounted=()
cleanup() {
  local status=$?
  # Innermost first; lazily, so that a process still holding a file does not keep a mount.
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount -l "${mounted[i]}" 2>/dev/null || echo "fresh_check: could not unmount ${mounted[i]}" >&2
  done
  # The chroot goes once nothing is mounted inside it, so that rm never reaches the host's
  # /dev or /proc; the log stays.
  if ! $keep && [[ -d $root ]]; then
    if findmnt -rn -o TARGET | grep -q "^$root/"; then
      echo "fresh_check: $root still has mounts; left in place" >&2
    else
      rm -rf "$root"
    fi
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

echo "fresh_check: debootstrap bookworm (minbase) into $root"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$work/debootstrap.log" 2>&1 ||
  { tail -n 30 "$work/debootstrap.log"; exit 1; }
# The updates and security suites, as an installed Debian 12 has them.
security=${DEBIAN_SECURITY_MIRROR:-${mirror%/debian}/debian-security}
cat >"$root/etc/apt/sources.list" <<SOURCES
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $security bookworm-security main
SOURCES
cp /etc/resolv.conf "$root/etc/resolv.conf"

mount_in() { # mount_in TARGET mount-arguments...
  local target=$root$1
  shift
  mkdir -p "$target"
  mount "$@" "$target"
  mounted+=("$target")
}
mount_in /proc -t proc proc
mount_in /dev --bind /dev
mount_in /dev/pts -t devpts -o newinstance,ptmxmode=0666 devpts
mount_in /dev/shm -t tmpfs -o mode=1777 tmpfs
mount_in /sys --bind -o ro /sys

# A clone of the commit, as CI makes one (the chroot has no git yet).
git clone -q --no-hardlinks "$source" "$root/root/kaleidra"
git -C "$root/root/kaleidra" checkout -q --detach "$commit"
echo "fresh_check: running .ci/run on $(git -C "$source" log -1 --format='%h %s' "$commit")"
set +e
chroot "$root" /usr/bin/env -i HOME=/root CI=true LANG=C.UTF-8 TERM=dumb \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  /bin/bash -c 'cd /root/kaleidra && bash .ci/run </dev/null' 2>&1 | tee "$work/ci.log"
status=${PIPESTATUS[0]}
set -e
elapsed=$((SECONDS - start))
printf 'fresh_check: .ci/run %s in a fresh chroot; %d min %02d s in all (log: %s)\n' \
  "$([[ $status -eq 0 ]] && echo passed || echo "FAILED (exit $status)")" \
  $((elapsed / 60)) $((elapsed % 60)) "$work/ci.log"
if ((status != 0)); then keep=true; fi
exit "$status"
