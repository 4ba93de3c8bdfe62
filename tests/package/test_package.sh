#!/usr/bin/env bash
# Builds the Debian package from the build folder, unpacks it into a temporary root as
# dpkg would install it, and runs the unpacked tavro-host against a new demo database:
# the libraries must be found through the package's own run path, not the build's.
# Usage: test_package.sh <build folder>
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"; exit 1; }
deb="$(ls "$work"/out/tavro-empresa_*_amd64.deb)"
echo "pacote: $(basename "$deb")"

# What it depends on: Qt, SQLite and libsodium found from the binaries, plus the rest.
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
for wanted in libqt6widgets6 libsqlite3 libsodium libxlsxwriter fonts-liberation2; do
  grep -q "$wanted" <<<"$depends" || { echo "falta a dependência $wanted"; exit 1; }
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
for file in usr/bin/tavro-host usr/lib/tavro-empresa/tavro-host \
            usr/lib/tavro-empresa/libempresa.so usr/lib/tavro-empresa/libtavro_hostapi.so \
            usr/lib/tavro-empresa/libDllInscE32.so usr/lib/tavro-empresa/libsendmail.so \
            usr/include/tavro/tavro_session.h \
            usr/share/applications/br.com.tavro.empresa.desktop \
            usr/share/icons/hicolor/scalable/apps/br.com.tavro.empresa.svg \
            usr/share/metainfo/br.com.tavro.empresa.metainfo.xml; do
  [ -e "$root/$file" ] || { echo "falta $file no pacote"; exit 1; }
done
# Nothing in the package may point back into the build folder.
if readelf -d "$root"/usr/lib/tavro-empresa/* 2>/dev/null | grep -q "$build"; then
  echo "o pacote guarda caminhos da pasta de compilação"; exit 1
fi

# Run as installed: through the /usr/bin link, with no library path of the build's.
env -u LD_LIBRARY_PATH -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
  XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" TAVRO_SETTINGS="$work/config/t.ini" \
  "$root/usr/bin/tavro-host" --list --database "$work/demo" >"$work/list.txt"
grep -q "TAVRO_FIS.EMPRESA: 7 linhas" "$work/list.txt" || { cat "$work/list.txt"; exit 1; }
# The module the package holds loads from there (its outside libraries through its run path).
ldd "$root/usr/lib/tavro-empresa/libempresa.so" | grep "tavro_module" | grep -q "$root" || {
  ldd "$root/usr/lib/tavro-empresa/libempresa.so"; exit 1; }

desktop-file-validate "$root/usr/share/applications/br.com.tavro.empresa.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/br.com.tavro.empresa.metainfo.xml"
echo "pacote verificado"
