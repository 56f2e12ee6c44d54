// Keeps a mapped file that shrinks under us from killing the program.
//
// Reading a page of a file map past the file's current end raises SIGBUS: a
// USB stick pulled out, a network share gone, another program truncating the
// mailbox. The guard knows every live map; when the fault lands inside one it
// lays zero pages over the rest of that map, marks the map as having lost
// bytes and lets the read go on. The readers then see zeros, which they count
// as damage, and the job that owns the map checks the mark and gives up with
// a read error instead of trusting what it read.
#pragma once

#include <cstddef>

namespace nucleo::interno {

// Registers a map; gives its place, or -1 when every place is taken (the map
// then works unguarded, as it would without the guard).
int guardar_mapa(void* base, size_t tamanho);

// Forgets a map before it is unmapped.
void soltar_mapa(int vaga);

// Whether a read of the map at `vaga` met a missing page.
bool mapa_perdeu_bytes(int vaga);

}  // namespace nucleo::interno
