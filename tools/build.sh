#!/usr/bin/env bash
# Builds the plug-ins, installs them into the user's plug-in folders and runs them once
# through the console host. Usage: tools/build.sh
. "$(dirname "$0")/lib.sh"
cd "$root"
"$root/tools/setup.sh" native

dir="build/native"
configure native "$dir" -DCMAKE_BUILD_TYPE=Release
cmake --build "$dir" --parallel "$jobs" --target Quorvel_VST3 Quorvel_VST Quorvel_AAX quorvel_host

artefacts="$dir/Quorvel_artefacts/Release"
vst3_folder="$HOME/.vst3"
vst2_folder="$HOME/.vst"
mkdir -p "$vst3_folder" "$vst2_folder"
rm -rf "$vst3_folder/Quorvel.vst3"
cp -R "$artefacts/VST3/Quorvel.vst3" "$vst3_folder/"
cp "$artefacts/VST/Quorvel.so" "$vst2_folder/Quorvel.so"
echo "installed $vst3_folder/Quorvel.vst3 and $vst2_folder/Quorvel.so"
# No AAX host runs on Linux: the AAX plug-in stays where the build put it.
echo "built the AAX plug-in $artefacts/AAX/Quorvel.aaxplugin/Contents/x86_64-linux/Quorvel.so"

host="$dir/tools/host/quorvel_host_artefacts/Release/quorvel_host"
echo
"$host" info "$vst3_folder/Quorvel.vst3"
echo
"$host" demo "$vst3_folder/Quorvel.vst3"
