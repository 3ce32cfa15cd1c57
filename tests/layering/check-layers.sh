#!/usr/bin/env bash
# Checks that every subsystem includes only the layers below it, so the targets link one way:
# the core knows no subsystem; the subtitles, the volume and the playback logic know nothing of the
# windows above them or of start-up; the windows know nothing of start-up. Prints each include
# that breaks the rule.
set -euo pipefail
top=${1:?usage: check-layers.sh <source folder>}
cd "$top"

# folder -> include prefixes it must not use
declare -A forbidden=(
    [core]="subtitles/ volume/ playback/ panel/ dialogs/ app/"
    [subtitles]="panel/ playback/ volume/ dialogs/ app/CommandLine app/ProgramParts app/Startup app/WindowSubtitleView app/QtPrompts"
    [volume]="panel/ playback/ subtitles/Subtitle dialogs/ app/CommandLine app/ProgramParts app/Startup app/WindowSubtitleView app/QtPrompts"
    [playback]="panel/ dialogs/ volume/ app/CommandLine app/ProgramParts app/Startup app/WindowSubtitleView app/QtPrompts"
    [dialogs]="panel/ControlPanel volume/ app/CommandLine app/ProgramParts app/Startup app/WindowSubtitleView app/QtPrompts"
    [panel]="app/ProgramParts app/Startup app/WindowSubtitleView app/QtPrompts"
)

status=0
for folder in "${!forbidden[@]}"; do
    for prefix in ${forbidden[$folder]}; do
        if grep -rn --include='*.h' --include='*.cpp' "#include \"$prefix" "$folder"; then
            status=1
        fi
    done
done
if [ $status -ne 0 ]; then
    echo "the includes above reach a layer their folder must not depend on"
fi
exit $status
