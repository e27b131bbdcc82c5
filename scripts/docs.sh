#!/usr/bin/env bash
# Builds the reference documentation of the public headers into build/doc/html; any doxygen
# warning fails it. A second doxygen pass over the same headers, without EXTRACT_ALL, then lists
# the public classes and functions that have no comment, per folder. With LX_DOCS_STRICT=1 (or
# --strict) any of them fails the run; otherwise the counts are only printed. Undocumented
# variables, enumerations and typedefs are counted but never fail.
#   bash scripts/docs.sh [--strict] [--list]
# --list prints every undocumented class and function as file:line.
set -euo pipefail
cd "$(dirname "$0")/.."

strict="${LX_DOCS_STRICT:-0}"
list=0
for arg in "$@"; do
  case "$arg" in
    --strict) strict=1 ;;
    --list) list=1 ;;
    *)
      echo "usage: $0 [--strict] [--list]" >&2
      exit 2
      ;;
  esac
done

mkdir -p build
doxygen docs/Doxyfile
echo "reference documentation: build/doc/html/index.html"

# The coverage pass: same settings, only documented entities extracted, every undocumented one
# reported to a log. No output format is needed; the warnings come from the parse.
check_dir=build/doc-check
rm -rf "$check_dir"
mkdir -p "$check_dir"
log="$check_dir/undocumented.log"
{
  cat docs/Doxyfile
  cat <<CONF
EXTRACT_ALL            = NO
WARN_IF_UNDOCUMENTED   = YES
WARN_AS_ERROR          = NO
OUTPUT_DIRECTORY       = $check_dir
GENERATE_HTML          = NO
GENERATE_XML           = YES
XML_PROGRAMLISTING     = NO
WARN_LOGFILE           = $log
CONF
} | doxygen - >/dev/null

# One entry per declaration: a member inherited into many classes is reported once per class,
# so the entries are keyed by file:line.
top="$(pwd)/"
entries() {  # $1: regex of the warning kinds
  grep -E "warning: .* is not documented" "$log" | grep -E "$1" | sed -e "s|^$top||" |
    cut -d: -f1,2 | sort -u
}
kinds_fail='warning: Compound |\((function|friend)\) of '
kinds_count='\((variable|enumeration|enumvalue|typedef|define)\) of '
mapfile -t missing < <(entries "$kinds_fail")
mapfile -t minor < <(entries "$kinds_count")

per_folder() {
  sed -E 's|/[^/]*:[0-9]+$||' | sort | uniq -c | awk '{printf "  %-28s %5d\n", $2, $1}'
}
echo "undocumented public classes and functions: ${#missing[@]}"
if ((${#missing[@]} > 0)); then
  printf '%s\n' "${missing[@]}" | per_folder
fi
echo "undocumented variables, enumerations and typedefs (not checked): ${#minor[@]}"
if ((list)) && ((${#missing[@]} > 0)); then
  printf '%s\n' "${missing[@]}"
fi
echo "full list of the coverage pass: $log"

if [[ "$strict" == 1 ]] && ((${#missing[@]} > 0)); then
  echo "error: ${#missing[@]} public classes or functions have no comment" >&2
  exit 1
fi
