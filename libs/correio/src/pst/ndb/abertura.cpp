#include "correio/pst/ndb/abertura.hpp"

#include "correio/pst/ndb/varredura.hpp"

namespace correio::pst {

std::optional<Ndb> abrir_ndb(Bytes arquivo, bool forcar_varredura, const std::function<void()>& ao_avancar) {
    if (arquivo.size() < TAMANHO_MINIMO_PST) return std::nullopt;
    auto cabecalho = ler_cabecalho(arquivo);
    if (!cabecalho) cabecalho = varredura_de_teste(arquivo, ao_avancar);
    if (!cabecalho) return std::nullopt;
    // A header that failed its checks may name roots that are wrong without
    // looking wrong: the scans decide what exists.
    Ndb ndb = carregar_ndb(arquivo, arquivo.size(), *cabecalho, forcar_varredura || !cabecalho->valido, ao_avancar);
    if (!cabecalho->valido) detectar_cripto(ndb);
    return ndb;
}

}  // namespace correio::pst
