#include "correio/pst/ltp/pasta.hpp"

#include <cstdio>

#include "correio/bin/leitor.hpp"
#include "correio/pst/ltp/tags.hpp"
#include "correio/pst/ltp/pc.hpp"
#include "correio/pst/ltp/entry_id.hpp"
#include "correio/pst/ltp/tc.hpp"

namespace correio::pst {

namespace {

// No message takes fewer bytes of the file than its smallest data block.
constexpr uint64_t BYTES_MINIMOS_POR_MENSAGEM = 64;

std::string nome_inventado(uint32_t nid) {
    char texto[32];
    std::snprintf(texto, sizeof texto, "Pasta 0x%X", nid);
    return texto;
}

bool igual_sem_caixa_ascii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto baixa = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (baixa(a[i]) != baixa(b[i])) return false;
    }
    return true;
}

bool nao_e_raiz_publica(const PastaLida& pasta) {
    const auto nome = nome_da_pasta(pasta);
    return !nome || !igual_sem_caixa_ascii(*nome, "root - public");
}

const PastaLida* e_ipm_subtree(const PastaLida& pasta) {
    const auto nome = nome_da_pasta(pasta);
    return nome && *nome == "IPM_SUBTREE" ? &pasta : nullptr;
}

const PastaLida* melhor_ipm(const PastaLida* melhor, const PastaLida& pasta) {
    if (e_ipm_subtree(pasta) == nullptr) return melhor;
    if (melhor == nullptr) return &pasta;
    const auto chave = [](const PastaLida& p) { return std::pair{contar_mensagens(p), p.filhas.size()}; };
    return chave(pasta) < chave(*melhor) ? melhor : &pasta;
}

// The folder's own count of its messages; a count no file of this size could
// hold is no evidence of anything.
std::optional<uint64_t> mensagens_declaradas(std::span<const Propriedade> propriedades, const Ndb& ndb) {
    const Propriedade* contagem = primeira_propriedade(propriedades, PR_CONTENT_COUNT);
    const auto n = contagem ? valor_inteiro(*contagem) : std::nullopt;
    if (!n || *n < 0) return std::nullopt;
    const auto declaradas = static_cast<uint64_t>(*n);
    if (declaradas > ndb.dados.size() / BYTES_MINIMOS_POR_MENSAGEM) return std::nullopt;
    return declaradas;
}

// Messages a folder counts beyond those its damaged contents table still lists
// and those whose parent link still names it: gone with the table's rows.
uint64_t alem_das_conhecidas(uint64_t declaradas, const std::optional<TabelaLida>& conteudo,
                             std::span<const uint32_t> pelos_pais) {
    std::unordered_set<uint32_t> conhecidas;
    if (conteudo) {
        for (const auto& linha : conteudo->linhas) {
            if (tipo_nid(linha.id_linha) == NID_TIPO_MENSAGEM) conhecidas.insert(linha.id_linha);
        }
    }
    for (const uint32_t id : pelos_pais) {
        if (tipo_nid(id) == NID_TIPO_MENSAGEM) conhecidas.insert(id);
    }
    return declaradas > conhecidas.size() ? declaradas - conhecidas.size() : 0;
}

}  // namespace

std::optional<std::string> nome_da_pasta(const PastaLida& pasta) {
    const Propriedade* nome = primeira_propriedade(pasta.propriedades, PR_DISPLAY_NAME);
    if (nome == nullptr) return std::nullopt;
    return propriedade_para_texto(*nome);
}

MapaPorPai montar_mapa_por_pai(const Ndb& ndb) {
    MapaPorPai mapa;
    for (const auto& [nid, no] : ndb.nos) {
        const uint8_t tipo = tipo_nid(nid);
        if ((tipo == NID_TIPO_PASTA || tipo == NID_TIPO_MENSAGEM) && no.nidParent != nid) {
            mapa[no.nidParent].push_back(nid);
        }
    }
    return mapa;
}

PercursoPastas iniciar_percurso(const Ndb& ndb) {
    PercursoPastas percurso;
    percurso.mapa_por_pai = montar_mapa_por_pai(ndb);
    return percurso;
}

namespace {

// The folder's properties, named after its NID when it has no name, and the
// message count it declares.
ListaPropriedades propriedades_da_pasta(const Ndb& ndb, const NomesPorId& nomes, uint32_t nid,
                                        std::optional<uint64_t>& declaradas) {
    ListaPropriedades propriedades;
    if (auto lidas = ler_propriedades_no(ndb, nomes, nid)) {
        // A count read from a heap that failed its checks may be anything.
        if (lidas->integro) declaradas = mensagens_declaradas(lidas->propriedades, ndb);
        propriedades = std::move(lidas->propriedades);
    }
    const Propriedade* nome = primeira_propriedade(propriedades, PR_DISPLAY_NAME);
    if (nome == nullptr || !propriedade_para_texto(*nome)) {
        definir_propriedade(propriedades,
                            {texto_para_utf16(nome_inventado(nid)), NomePropriedade::Id{PR_DISPLAY_NAME}, PT_UNICODE});
    }
    return propriedades;
}

// The child folders: those the hierarchy table lists, then those whose parent
// link names this folder; each read once, below a depth limit.
void ler_filhas(const Ndb& ndb, const NomesPorId& nomes, PercursoPastas& percurso, PastaLida& pasta,
                std::span<const uint32_t> pelos_pais, unsigned profundidade) {
    if (profundidade >= PROFUNDIDADE_MAX_PASTAS) return;
    auto ler_filha = [&](uint32_t candidata, uint8_t origem_filha) {
        if (tipo_nid(candidata) != NID_TIPO_PASTA || percurso.visitadas.contains(candidata)) return;
        if (ndb.no(candidata) == nullptr) {
            // Parent links come from the node map, so only a listed folder can be missing.
            if (percurso.perdidas.insert(candidata).second) ++percurso.contagem.pastas_perdidas;
            return;
        }
        pasta.filhas.push_back(ler_pasta(ndb, nomes, percurso, candidata, origem_filha, profundidade + 1));
    };
    for (const uint32_t id : ids_da_tabela(ndb, nid_com_tipo(pasta.nid, NID_TIPO_HIERARQUIA))) {
        ler_filha(id, ORIGEM_LISTADA);
    }
    for (const uint32_t id : pelos_pais) ler_filha(id, ORIGEM_ACHADA);
}

// The folder's messages: those its contents table lists, then those whose
// parent link names it. Gives the contents table, for the count of lost ones.
std::optional<TabelaLida> ler_mensagens(const Ndb& ndb, PercursoPastas& percurso, PastaLida& pasta,
                                        std::span<const uint32_t> pelos_pais) {
    ContagemPastas& contagem = percurso.contagem;
    auto conteudo = ler_tabela_por_nid(ndb, nid_com_tipo(pasta.nid, NID_TIPO_CONTEUDO), false);
    if (conteudo) {
        for (const auto& linha : conteudo->linhas) {
            const uint32_t id = linha.id_linha;
            if (tipo_nid(id) != NID_TIPO_MENSAGEM) continue;
            if (ndb.no(id) == nullptr) {
                // Listed, but its node is gone: once, however many tables list it.
                if (percurso.perdidas.insert(id).second) ++contagem.mensagens_perdidas;
            } else if (percurso.mensagens_vistas.insert(id).second) {
                pasta.mensagens.push_back(id);
                ++contagem.mensagens;
            }
        }
    }
    for (const uint32_t id : pelos_pais) {
        if (tipo_nid(id) == NID_TIPO_MENSAGEM && percurso.mensagens_vistas.insert(id).second) {
            pasta.mensagens.push_back(id);
            ++contagem.mensagens;
            ++contagem.mensagens_achadas;
        }
    }
    return conteudo;
}

}  // namespace

PastaLida ler_pasta(const Ndb& ndb, const NomesPorId& nomes, PercursoPastas& percurso, uint32_t nid, uint8_t origem,
                    unsigned profundidade) {
    ContagemPastas& contagem = percurso.contagem;
    percurso.visitadas.insert(nid);
    ++contagem.pastas;
    if (origem != ORIGEM_LISTADA) ++contagem.pastas_achadas;

    PastaLida pasta;
    pasta.nid = nid;
    pasta.origem = origem;
    std::optional<uint64_t> declaradas;
    pasta.propriedades = propriedades_da_pasta(ndb, nomes, nid, declaradas);

    static const std::vector<uint32_t> nenhum;
    const auto achado = percurso.mapa_por_pai.find(nid);
    const std::vector<uint32_t>& pelos_pais = achado == percurso.mapa_por_pai.end() ? nenhum : achado->second;

    ler_filhas(ndb, nomes, percurso, pasta, pelos_pais, profundidade);
    const auto conteudo = ler_mensagens(ndb, percurso, pasta, pelos_pais);
    // When the contents table is gone or lost rows, messages whose nodes went
    // with it are named nowhere else: only the folder's own count tells. A table
    // read whole is believed over the count, which a sound file may leave stale.
    if (declaradas && (!conteudo || conteudo->falhas > 0)) {
        contagem.mensagens_perdidas += alem_das_conhecidas(*declaradas, conteudo, pelos_pais);
    }
    return pasta;
}

const PastaLida* pasta_por_nid(uint32_t nid, const PastaLida& pasta) {
    if (pasta.nid == nid) return &pasta;
    for (const auto& filha : pasta.filhas) {
        if (const auto* achada = pasta_por_nid(nid, filha)) return achada;
    }
    return nullptr;
}

PastaLida* pasta_por_nid(uint32_t nid, PastaLida& pasta) {
    return const_cast<PastaLida*>(pasta_por_nid(nid, static_cast<const PastaLida&>(pasta)));
}

uint64_t contar_mensagens(const PastaLida& pasta) {
    uint64_t total = pasta.mensagens.size();
    for (const auto& filha : pasta.filhas) total += contar_mensagens(filha);
    return total;
}

void percorrer_pastas(const PastaLida& pasta, std::vector<uint32_t>& nids) {
    nids.insert(nids.end(), pasta.mensagens.begin(), pasta.mensagens.end());
    for (const auto& filha : pasta.filhas) percorrer_pastas(filha, nids);
}

std::optional<uint32_t> escolher_ipm_subtree(std::span<const Propriedade> propriedades_caixa, const PastaLida& raiz) {
    std::optional<uint32_t> candidata;
    if (const Propriedade* entrada = primeira_propriedade(propriedades_caixa, PR_IPM_SUBTREE_ENTRYID);
        entrada != nullptr && entrada->tipo == PT_BINARY) {
        if (const auto id = EntryId::ler(entrada->valor)) candidata = id->nid;
    }
    if (candidata) {
        if (*candidata == raiz.nid) return candidata;
        for (const auto& filha : raiz.filhas) {
            if (pasta_por_nid(*candidata, filha) != nullptr) return candidata;
        }
    }
    const PastaLida* melhor = nullptr;
    for (const auto& filha : raiz.filhas) {
        if (!nao_e_raiz_publica(filha)) continue;
        melhor = melhor_ipm(melhor, filha);
        for (const auto& neta : filha.filhas) melhor = melhor_ipm(melhor, neta);
    }
    if (melhor != nullptr) return melhor->nid;
    // No folder qualifies: the store's own entry id still names the IPM subtree,
    // even when that folder was lost; callers look it up and fall back to the root.
    return candidata;
}

}  // namespace correio::pst
