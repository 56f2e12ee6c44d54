# Shared by the benchmark scripts (sourced, not run).

# Reads the file once into the page cache, then times sha256sum over it and
# prints its seconds and MB/s, so the stage timed next starts from the same cache.
medir_sha256() {
    tamanho=$(stat -c %s "$1")
    cat "$1" > /dev/null
    inicio=$(date +%s.%N)
    sha256sum "$1" > /dev/null
    fim=$(date +%s.%N)
    echo "$tamanho $inicio $fim" | awk '{ s = $3 - $2; printf "%-22s %8.3f s %10.1f MB/s\n", "sha256sum", s, $1 / 1e6 / s }'
}

# Seconds, peak resident KB (/usr/bin/time -v) and peak anonymous KB (sampled
# from /proc) of one command, whose output goes to the file named first. The
# resident peak counts the mapped pages of the mailbox, which the kernel may
# drop at any time; the anonymous peak is what the program itself holds.
# Needs $temp, a scratch folder.
medir() {
    saida=$1
    shift
    /usr/bin/time -v -o "$temp/tempo" "$@" > "$saida" 2>&1 &
    anonimo=0
    while kill -0 $! 2> /dev/null; do
        for pid in $(pgrep -P $! 2> /dev/null || true); do
            agora=$(awk '/^RssAnon:/ { print $2 }' /proc/$pid/status 2> /dev/null || echo 0)
            if [ "${agora:-0}" -gt "$anonimo" ]; then anonimo=$agora; fi
        done
        sleep 0.02
    done
    wait $! || echo "failed: $* ($(tail -c 300 "$saida"))" >&2
    awk -F': ' -v anonimo="$anonimo" '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; t = s }
                /Maximum resident set size/ { m = $2 } END { print t, m, anonimo }' "$temp/tempo"
}
