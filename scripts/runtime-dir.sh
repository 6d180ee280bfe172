# Sourced by the scripts, after they set $top. Qt warns on every start where
# XDG_RUNTIME_DIR is unset (a console without a login session, a container, su): the host's
# program, its tests and the tool that draws its preview pictures while it builds. There
# the scripts hand it a private folder of the build's, which Qt takes only when it is
# owned by this user and closed to others.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR="$top/build/runtime-dir"
  mkdir -p "$XDG_RUNTIME_DIR"
  chmod 0700 "$XDG_RUNTIME_DIR"
  export XDG_RUNTIME_DIR
fi
