#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The picture page next to other programs that make thumbnails.
#
# bench/peers.sh [--build DIR] [--pages DIR] [--repeat N] [--cores all|2|both] [--type "T ..."]
#
# Makes 73 x 47 thumbnails of the same 24 files per type as
# bench_picture_page (jpeg bmp24 bmp8 rle8 gif wmf emf) with
#   vips-page    vipsthumbnail, one process for the page's 24 files;
#   vips-each    vipsthumbnail, one process per file, as many at once as threads;
#   gm-convert   gm convert -thumbnail, one process per file, in parallel;
#   gm-mogrify   gm mogrify -thumbnail, one process per file, in parallel;
# and prints, per type, the program's page time (bench_picture_page), the best
# peer that reads the type and its time, their ratio, the floor, the peak
# memory and the cold and warm cache page. Times are medians of N runs after
# one warm-up run (default 5). --cores 2 runs everything on two cores
# (taskset -c 0,1), --cores all on every core; the default runs both, one
# after the other.
#
# Installs vipsthumbnail (libvips-tools), GraphicsMagick and the URW fonts
# GraphicsMagick's WMF reader draws text with, through apt-get, when missing
# (this needs root). The files are generated once into --pages DIR (default
# $TMPDIR/kivo-picture-pages) and kept for the next run.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build="$here/../build"
pages="${TMPDIR:-/tmp}/kivo-picture-pages"
repeat=5
cores=both
types="jpeg bmp24 bmp8 rle8 gif wmf emf"

usage() {
    sed -n '5p' "$0" | sed 's/^# //' >&2
    exit 2
}

while [ $# -gt 0 ]; do
    [ $# -ge 2 ] || usage
    case "$1" in
    --build) build=$2 ;;
    --pages) pages=$2 ;;
    --repeat) repeat=$2 ;;
    --cores) cores=$2 ;;
    --type) types=$2 ;;
    *) usage ;;
    esac
    shift 2
done
case "$cores" in all | 2 | both) ;; *) usage ;; esac
case "$repeat" in '' | *[!0-9]* | 0) usage ;; esac

bench="$build/bench/bench_picture_page"
if [ ! -x "$bench" ]; then
    echo "peers.sh: $bench not found; build the target bench_picture_page first" >&2
    exit 1
fi

# --- the peers --------------------------------------------------------------

missing=()
command -v vipsthumbnail >/dev/null || missing+=(libvips-tools)
command -v gm >/dev/null || missing+=(graphicsmagick)
[ -e /usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb ] || missing+=(fonts-urw-base35)
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "peers.sh: missing ${missing[*]}; run as root to install them" >&2
        exit 1
    fi
    echo "installing ${missing[*]}" >&2
    apt-get install -y --no-install-recommends "${missing[@]}" >&2 || {
        apt-get update >&2
        apt-get install -y --no-install-recommends "${missing[@]}" >&2
    }
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out="$work/out"
mkdir -p "$out"

# GraphicsMagick's font map names the old Ghostscript font files; this one
# names the same faces in the URW base 35 files Debian now ships, so that its
# WMF reader can draw text.
gmconfig="$work/gm"
mkdir -p "$gmconfig"
{
    echo '<?xml version="1.0"?>'
    echo '<typemap>'
    while read -r name family weight style file; do
        printf '  <type name="%s" fullname="%s" family="%s" foundry="URW" weight="%s" style="%s" stretch="normal"' \
            "$name" "$name" "$family" "$weight" "$style"
        printf ' format="type1" glyphs="/usr/share/fonts/X11/Type1/%s.pfb" />\n' "$file"
    done <<'EOF'
Courier Courier 400 normal NimbusMonoPS-Regular
Courier-Bold Courier 700 normal NimbusMonoPS-Bold
Courier-Oblique Courier 400 oblique NimbusMonoPS-Italic
Courier-BoldOblique Courier 700 oblique NimbusMonoPS-BoldItalic
Helvetica Helvetica 400 normal NimbusSans-Regular
Helvetica-Bold Helvetica 700 normal NimbusSans-Bold
Helvetica-Oblique Helvetica 400 oblique NimbusSans-Italic
Helvetica-BoldOblique Helvetica 700 oblique NimbusSans-BoldItalic
Times-Roman Times 400 normal NimbusRoman-Regular
Times-Bold Times 700 normal NimbusRoman-Bold
Times-Italic Times 400 italic NimbusRoman-Italic
Times-BoldItalic Times 700 italic NimbusRoman-BoldItalic
Symbol Symbol 400 normal StandardSymbolsPS
EOF
    echo '</typemap>'
} >"$gmconfig/type.mgk"
export MAGICK_CONFIGURE_PATH="$gmconfig"

# One peer on a list of files (NUL-separated on stdin), writing PNGs to $out.
# The per-file runs keep each process to one thread, since the files already
# fill the cores; GraphicsMagick is given its JPEG size hint, which lets
# libjpeg decode at a reduced scale.
peer() {
    local name=$1 type=$2 threads=$3 hint=""
    if [ "$type" = jpeg ]; then
        hint="-size 146x94"
    fi
    case "$name" in
    vips-page)
        xargs -0 vipsthumbnail --size 73x47 -o "$out/%s.png" ;;
    vips-each)
        VIPS_CONCURRENCY=1 xargs -0 -P "$threads" -n 1 vipsthumbnail --size 73x47 -o "$out/%s.png" ;;
    gm-convert)
        # shellcheck disable=SC2016
        OMP_NUM_THREADS=1 xargs -0 -P "$threads" -I '{}' sh -c \
            'gm convert $2 "$1" -thumbnail 73x47 "$3/$(basename "$1").png"' sh '{}' "$hint" "$out" ;;
    gm-mogrify)
        # The hint is two words or none.
        # shellcheck disable=SC2086
        OMP_NUM_THREADS=1 xargs -0 -P "$threads" -n 1 gm mogrify $hint -output-directory "$out" -format png \
            -thumbnail 73x47 ;;
    esac
}

# The page's files by name, NUL-separated; the peers run in the page's folder,
# where GraphicsMagick's -output-directory takes the names as they are.
files0() {
    find . -maxdepth 1 -type f -name 'picture*' -printf '%f\0' | sort -z
}

# Whether the peer makes a thumbnail of every file of the type.
reads() {
    local name=$1 type=$2 threads=$3
    rm -f "$out"/*
    (cd "$pages/$type" && files0 | peer "$name" "$type" "$threads") >/dev/null 2>&1 || return 1
    [ "$(find "$out" -name '*.png' | wc -l)" -eq 24 ]
}

# The median in milliseconds of $repeat runs after one warm-up run.
median_ms() {
    local name=$1 type=$2 threads=$3 i start end
    local times=()
    for ((i = 0; i <= repeat; i++)); do
        rm -f "$out"/*
        start=$(date +%s%N)
        (cd "$pages/$type" && files0 | peer "$name" "$type" "$threads") >/dev/null 2>&1
        end=$(date +%s%N)
        if [ "$i" -gt 0 ]; then
            times+=($(((end - start) / 1000)))
        fi
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END { printf "%.1f", v[int(NR / 2) + 1] / 1000 }'
}

ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { if (b == "-" || a == "-" || b + 0 == 0) print "-"; else printf "%.3g", a / b }'
}

# --- one run on the given cores ---------------------------------------------

run_all() {
    local label=$1 threads type name ms best best_ms row kivo floor kivofloor peak cold warm coldwarm
    threads=$(nproc)
    echo
    echo "## $label: $threads threads"
    local table=()
    for type in $types; do
        best="no peer"
        best_ms="-"
        for name in vips-page vips-each gm-convert gm-mogrify; do
            if ! reads "$name" "$type" "$threads"; then
                echo "$type: $name cannot read these files" >&2
                continue
            fi
            ms=$(median_ms "$name" "$type" "$threads")
            echo "$type: $name $ms ms" >&2
            if [ "$best_ms" = "-" ] || awk -v a="$ms" -v b="$best_ms" 'BEGIN { exit !(a < b) }'; then
                best=$name
                best_ms=$ms
            fi
        done
        if ! row=$("$bench" --keep "$pages" --type "$type" --repeat "$repeat" 2>"$work/bench.err" |
            awk -v t="$type" '/^type +page ms/ { on = 1; next } on && $1 == t') || [ -z "$row" ]; then
            cat "$work/bench.err" >&2
            echo "peers.sh: bench_picture_page --type $type gave no figures" >&2
            exit 1
        fi
        # KIVO/floor is the program's own: the median of its turns' ratios.
        read -r _ kivo floor kivofloor _ _ peak cold warm coldwarm <<<"$row"
        echo "$type: KIVO $kivo ms" >&2
        table+=("$(printf '%-6s %8s  %-10s %8s %9s %9s %10s %8s %8s %8s %9s' "$type" "$kivo" "$best" "$best_ms" \
            "$(ratio "$kivo" "$best_ms")" "$floor" "$kivofloor" "$peak" "$cold" "$warm" "$coldwarm")")
    done
    printf '%-6s %8s  %-10s %8s %9s %9s %10s %8s %8s %8s %9s\n' type "KIVO ms" "best peer" "peer ms" KIVO/peer \
        "floor ms" KIVO/floor "peak MB" "cold ms" "warm ms" cold/warm
    printf '%s\n' "${table[@]}"
}

# Everything in a subshell pinned to cores 0 and 1 inherits the pinning:
# nproc, the peers' processes and the program.
on_two_cores() {
    (
        taskset -p -c 0,1 "$BASHPID" >/dev/null
        run_all "2 cores (taskset -c 0,1)"
    )
}

mkdir -p "$pages"
pages=$(cd "$pages" && pwd)
"$bench" --keep "$pages" --type all --generate-only 2>/dev/null
echo "files in $pages; medians of $repeat runs"
case "$cores" in
all) run_all "all cores" ;;
2) on_two_cores ;;
both)
    run_all "all cores"
    on_two_cores
    ;;
esac
