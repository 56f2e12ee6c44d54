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
