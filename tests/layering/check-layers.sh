#!/usr/bin/env bash
# Holds the build's layers against tests/layering/allowed-links.txt: every link between the
# program's targets is one the list allows, the allowed links form no circle, every source file of
# the program's folders belongs to a target, and every file includes only headers of its own
# target or of targets it links (directly or through them). Prints each break and fails on any.
#
# Usage: check-layers.sh TARGETS ALLOWED SOURCE_TOP [READ_FROM]
#   TARGETS    the build's list of targets (layering/targets.txt in the build folder): one line a
#              target, "name|folder|files|linked targets", lists separated by ";"
#   ALLOWED    the allow-list
#   SOURCE_TOP the source folder the file names in TARGETS start with
#   READ_FROM  where the files are read (default SOURCE_TOP): a copy, to show that a break is found
set -euo pipefail
targets_file=${1:?usage: check-layers.sh TARGETS ALLOWED SOURCE_TOP [READ_FROM]}
allowed_file=${2:?}
top=${3:?}
read_from=${4:-$top}
folders="core app desktop panel playback subtitles volume dialogs resources"

declare -A owner links allowed declared
status=0
say()
{
    echo "$*"
    status=1
}

while IFS='|' read -r target _ sources linked; do
    [ -n "$target" ] || continue
    declared[$target]=1
    for source in ${sources//;/ }; do
        owner[${source#"$top"/}]=$target
    done
    for other in ${linked//;/ }; do
        [[ $other == zarvio* ]] && links[$target]+=" $other"
    done
done <"$targets_file"

while read -r first rest; do
    case "$first" in
    "" | "#"*) ;;
    generated) owner[${rest% *}]=${rest##* } ;;
    *:) allowed[${first%:}]=" $rest " ;;
    esac
done <"$allowed_file"

# A header goes with the source file of its name; header-only files are listed with their target.
for file in "${!owner[@]}"; do
    if [[ $file == *.cpp ]] && [ -z "${owner[${file%.cpp}.h]:-}" ]; then
        owner[${file%.cpp}.h]=${owner[$file]}
    fi
done

# Every target reaches the targets below it by the links it has, and could by those it may have.
reach()
{
    local -n graph=$1
    local start=$2 seen=" " todo=("$2") next other
    while [ ${#todo[@]} -gt 0 ]; do
        next=${todo[-1]}
        unset 'todo[-1]'
        for other in ${graph[$next]:-}; do
            if [[ $seen != *" $other "* ]]; then
                seen+="$other "
                todo+=("$other")
            fi
        done
    done
    [ "$seen" = " " ] || printf '%s' "$seen"
}

for target in "${!declared[@]}"; do
    if [ -z "${allowed[$target]+x}" ]; then
        say "$target: a target the allow-list does not name"
        continue
    fi
    for other in ${links[$target]:-}; do
        [[ ${allowed[$target]} == *" $other "* ]] || say "$target links $other, which the allow-list does not allow"
    done
done
for target in "${!allowed[@]}"; do
    [[ $(reach allowed "$target") == *" $target "* ]] && say "$target: the allowed links lead back to it"
done

declare -A reachable
for target in "${!declared[@]}"; do
    reachable[$target]=" $target$(reach links "$target") "
done

cd "$read_from"
# shellcheck disable=SC2086
while IFS= read -r file; do
    target=${owner[$file]:-}
    if [ -z "$target" ]; then
        say "$file: belongs to no target"
        continue
    fi
    while IFS= read -r included; do
        used=${owner[$included]:-}
        [ -n "$used" ] || continue # a system or Qt header
        [[ ${reachable[$target]} == *" $used "* ]] ||
            say "$file ($target) includes $included of $used, which $target does not link"
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find $folders \( -name '*.cpp' -o -name '*.h' \) | sort)

if [ $status -ne 0 ]; then
    echo "the lines above break the layers of tests/layering/allowed-links.txt"
fi
exit $status
