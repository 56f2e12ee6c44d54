// Opening a PST or OST at the node database: the one sequence that the store
// reader, the fuzzers, the tests and the benchmarks share.
#pragma once

#include <functional>
#include <optional>

#include "correio/pst/ndb/ndb.hpp"

namespace correio::pst {

// Loads `arquivo` as a store: the size check, the header (or, when the header
// gives nothing, the trial loads that make one up), the B-tree load with the
// scans forced when the header is not valid (or when `forcar_varredura`), and
// the crypt detection for a header that cannot be trusted. Nothing when the
// file is too short or no format finds any structure. The Ndb may still hold
// no node at all; a store reader treats that as no store.
//
// What the reader needs of the header then lies in `ndb.cabecalho` (`valido`,
// `ost`; a made-up header is neither) and `ndb.cortado()`. `ao_avancar`, when
// given, becomes `Ndb::ao_avancar`, heard by the scans and the trial loads.
std::optional<Ndb> abrir_ndb(Bytes arquivo, bool forcar_varredura = false,
                             const std::function<void()>& ao_avancar = {});

}  // namespace correio::pst
