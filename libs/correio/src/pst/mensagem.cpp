#include "correio/pst/mensagem.hpp"

#include <algorithm>
#include <unordered_set>

#include "correio/bin/leitor.hpp"
#include "correio/pst/ltp/heap.hpp"
#include "correio/pst/ltp/pc.hpp"
#include "correio/pst/ltp/tc.hpp"

namespace correio::pst {

AnexoPst::AnexoPst(const AnexoPst& outro)
    : propriedades(outro.propriedades),
      embutida(outro.embutida ? std::make_unique<MensagemPst>(*outro.embutida) : nullptr),
      tamanho_dados(outro.tamanho_dados),
      adiados(outro.adiados) {}

AnexoPst& AnexoPst::operator=(const AnexoPst& outro) {
    if (this != &outro) *this = AnexoPst(outro);
    return *this;
}

AnexoPst::~AnexoPst() = default;

namespace {

// A subnode named by an attachment: first in the attachment's own map, then in the message's.
const EntradaSubno* achar_subno(uint32_t nid, const MapaSubnos& do_anexo, const MapaSubnos& da_mensagem) {
    if (auto a = do_anexo.find(nid); a != do_anexo.end()) return &a->second;
    if (auto m = da_mensagem.find(nid); m != da_mensagem.end()) return &m->second;
    return nullptr;
}

void remover_dados_do_anexo(ListaPropriedades& propriedades) {
    std::erase_if(propriedades, [](const Propriedade& p) { return p.nome.e_id(PR_ATTACH_DATA_OBJ); });
}

std::optional<uint32_t> nid_do_objeto(const Propriedade* dados) {
    if (dados == nullptr || dados->tipo != PT_OBJECT || dados->valor.size() < 4) return std::nullopt;
    return bin::de_bytes<uint32_t>(dados->valor);
}

// What reading a value left in its subnode would have found, without keeping
// it: whether it came back whole (no block missing or failing its check; the
// subnode is there), and its size.
bool conferir_valor_em_subno(const Ndb& ndb, const MapaSubnos& subnos, uint32_t nid, uint64_t& tamanho) {
    const auto sub = subnos.find(nid);
    if (sub == subnos.end()) return false;
    if (sub->second.bidData == 0) return true;
    DadosLidos lidos;
    tamanho = conferir_arvore_dados(ndb, sub->second.bidData, lidos);
    return lidos.faltando == 0 && lidos.ruins == 0;
}

// What one top-level message read has taken so far. Attachments, attached
// messages and attachment data are each read from their own blocks in a sound
// file; a block met again, or more data than the file could hold, is damage,
// so a damaged message cannot multiply the memory it takes.
struct Leitura {
    std::unordered_set<uint64_t> blocos;
    uint64_t bytes = 0;
    uint64_t limite = 0;
    // Attachment data is only checked, block by block, not kept.
    bool so_conferir = false;
    // Attachment data found whole by that check is left in the file, once
    // the data read with the message would pass `com_a_mensagem_max`.
    bool adiar = false;
    uint64_t com_a_mensagem = 0;
    uint64_t com_a_mensagem_max = 0;

    Leitura(const LeitorPst& leitor, std::optional<uint64_t> limite_bytes, bool conferir, bool adiar_dados = false)
        : so_conferir(conferir), adiar(adiar_dados) {
        // Compressed blocks of 4 KiB-page files may inflate far beyond their size.
        const uint64_t fator = leitor.formato == FormatoPst::Unicode4k ? 128 : 2;
        limite = limite_bytes.value_or(LIMITE_BYTES_MENSAGEM_MINIMO + fator * leitor.ndb.dados.size());
    }

    bool primeira_vez(uint64_t bid) { return bid == 0 || blocos.insert(bid & ~uint64_t{1}).second; }
    bool cabe(uint64_t mais) {
        bytes += mais;
        return bytes <= limite;
    }
};

std::optional<MensagemPst> ler_mensagem(const LeitorPst& leitor, uint32_t nid, uint64_t bidData, uint64_t bidSub,
                                        unsigned profundidade, Leitura& leitura);

// Whether resolving these entries drops named properties because the store's
// name-to-id map is lost, or is an older copy that lacks their ids: those
// properties are gone from the message. A current map that lacks an id only
// leaves that property unnamed.
bool perde_nomes(const LeitorPst& leitor, const std::vector<PropriedadeBruta>& entradas) {
    return std::ranges::any_of(entradas, [&](const PropriedadeBruta& e) {
        if (e.id < PRIMEIRO_ID_NOMEADO) return false;
        return leitor.sem_mapa_de_nomes() || (leitor.nomes_incertos && !leitor.nomes.contains(e.id));
    });
}

// Where the walked NBT lost pages, the scans take the nodes those pages named
// from older copies of them. Such a node may name an older version of the
// message: its blocks were then freed, and no walked BBT names them.
bool talvez_versao_antiga(const Ndb& ndb, uint32_t nid, uint64_t bidData, uint64_t bidSub) {
    const EntradaNo* no = ndb.no(nid);
    if (no == nullptr || !no->pela_varredura || ndb.perdas.paginas_nbt == 0) return false;
    const auto so_da_varredura = [&](uint64_t bid) {
        const EntradaBloco* bloco = bid == 0 ? nullptr : ndb.bloco(bid);
        return bloco != nullptr && bloco->pela_varredura;
    };
    return so_da_varredura(bidData) || so_da_varredura(bidSub);
}

struct AnexoLido {
    std::optional<AnexoPst> anexo;
    bool danificado = false;
    bool sem_nomes = false;
};

// The subnodes an attachment's data object may name: its own, then the message's.
struct SubnosDoAnexo {
    const MapaSubnos& do_anexo;
    const MapaSubnos& da_mensagem;

    const EntradaSubno* achar(std::optional<uint32_t> nid) const {
        return nid ? achar_subno(*nid, do_anexo, da_mensagem) : nullptr;
    }
};

// An attached message, read from the subnode its data object names; the object
// itself is not kept. True when the message is lost or damaged.
bool ler_embutida(const LeitorPst& leitor, std::optional<uint32_t> nid, const SubnosDoAnexo& subnos,
                  unsigned profundidade, Leitura& leitura, AnexoPst& anexo) {
    remover_dados_do_anexo(anexo.propriedades);
    if (!nid) return false;
    const EntradaSubno* sub = subnos.achar(nid);
    if (sub == nullptr || !leitura.primeira_vez(sub->bidData)) return true;
    auto mensagem = ler_mensagem(leitor, *nid, sub->bidData, sub->bidSub, profundidade + 1, leitura);
    if (!mensagem) return true;
    const bool danificada = mensagem->danificada;
    anexo.embutida = std::make_unique<MensagemPst>(std::move(*mensagem));
    return danificada;
}

// Attachment data kept in the subnode its data object names, read (or only
// checked, block by block) into the object's place; the object is dropped when
// the subnode is not there, was met before or passes the read's limit. True
// when data was lost or failed its checks.
bool ler_dados_do_objeto(const LeitorPst& leitor, std::optional<uint32_t> nid, const SubnosDoAnexo& subnos,
                         Leitura& leitura, AnexoPst& anexo) {
    const EntradaSubno* sub = subnos.achar(nid);
    DadosLidos lidos;
    std::vector<std::byte> dados;
    uint64_t tamanho = 0;
    if (sub != nullptr && leitura.primeira_vez(sub->bidData)) {
        if (sub->bidData != 0 && leitura.so_conferir) {
            tamanho = conferir_arvore_dados(leitor.ndb, sub->bidData, lidos);
        } else if (sub->bidData != 0) {
            dados = ler_arvore_dados_juntos(leitor.ndb, sub->bidData, lidos);
            tamanho = dados.size();
        }
        if (!leitura.cabe(tamanho)) sub = nullptr;
    } else {
        sub = nullptr;
    }
    if (sub == nullptr) {
        remover_dados_do_anexo(anexo.propriedades);
        // A data object that names a subnode which is not there is lost data.
        return nid.has_value();
    }
    // Short attachment data must not pass for the whole file, nor data whose
    // blocks failed their checks, though its bytes are kept.
    const bool danificado = lidos.faltando > 0 || lidos.ruins > 0;
    anexo.tamanho_dados = tamanho;
    definir_propriedade(anexo.propriedades, {std::move(dados), NomePropriedade::Id{PR_ATTACH_DATA_OBJ}, PT_OBJECT});
    return danificado;
}

AnexoLido ler_anexo(const LeitorPst& leitor, uint32_t id_linha, const MapaSubnos& subnos_mensagem,
                    unsigned profundidade, Leitura& leitura) {
    AnexoLido resultado;
    const auto entrada = subnos_mensagem.find(id_linha);
    if (entrada == subnos_mensagem.end()) return {std::nullopt, true};
    if (!leitura.primeira_vez(entrada->second.bidData)) return {std::nullopt, true};
    const auto hn = abrir_hn(leitor.ndb, entrada->second.bidData);
    if (!hn) return {std::nullopt, true};
    const SubnosLidos lidos_subnos = ler_mapa_de_subnos(leitor.ndb, entrada->second.bidSub);
    const MapaSubnos& subnos = lidos_subnos.mapa;
    auto pc = ler_pc(*hn, leitor.ndb, subnos,
                     leitura.so_conferir || leitura.adiar ? std::optional<uint16_t>{PR_ATTACH_DATA_BIN} : std::nullopt);
    if (!pc) return {std::nullopt, true};
    // A readable attachment that lost a block or a value, or whose blocks failed
    // their checks, is still damage to its message.
    resultado.danificado = !hn->integro || !lidos_subnos.integro || pc->falhas > 0;

    AnexoPst anexo;
    uint64_t tamanho_adiado = 0;
    size_t indice_adiado = 0;
    size_t postos = 0;  // values put back into `entradas` so far
    for (const ValorEmSubno& valor : pc->nao_lidos) {
        uint64_t tamanho = 0;
        const bool inteiro =
            conferir_valor_em_subno(leitor.ndb, subnos, valor.nid, leitura.so_conferir ? anexo.tamanho_dados : tamanho);
        if (leitura.so_conferir) {
            if (!inteiro) resultado.danificado = true;
            continue;
        }
        // Deferred data goes back to its place as a property without bytes;
        // anything else is read here just as the whole read reads it.
        const auto posicao = pc->entradas.begin() + static_cast<std::ptrdiff_t>(valor.posicao + postos);
        const uint64_t bid = inteiro ? subnos.at(valor.nid).bidData : 0;
        const bool cabe_na_mensagem = leitura.com_a_mensagem + tamanho <= leitura.com_a_mensagem_max;
        if (inteiro && cabe_na_mensagem) leitura.com_a_mensagem += tamanho;
        if (bid != 0 && valor.tipo == PT_BINARY && !anexo.adiados && !cabe_na_mensagem) {
            pc->entradas.insert(posicao, PropriedadeBruta{{}, valor.id, valor.tipo});
            anexo.adiados = DadosAdiados{&leitor.ndb, bid};
            tamanho_adiado = tamanho;
            indice_adiado = valor.posicao + postos;
        } else if (auto lido = ler_hnid(*hn, valor.nid, leitor.ndb, subnos)) {
            if (!lido->completo) resultado.danificado = true;
            pc->entradas.insert(posicao, PropriedadeBruta{std::move(lido->bytes), valor.id, valor.tipo});
        } else {
            resultado.danificado = true;
            continue;
        }
        ++postos;
    }
    // A writer takes the first value of the id: data behind another is read now.
    if (anexo.adiados) {
        const auto primeira = std::ranges::find(pc->entradas, PR_ATTACH_DATA_BIN, &PropriedadeBruta::id);
        if (primeira != pc->entradas.begin() + static_cast<std::ptrdiff_t>(indice_adiado)) {
            pc->entradas[indice_adiado].valor = ler_dados_adiados(*anexo.adiados);
            anexo.adiados.reset();
        }
    }
    resultado.sem_nomes = perde_nomes(leitor, pc->entradas);
    if (resultado.sem_nomes) resultado.danificado = true;
    anexo.propriedades = resolver_nomes(leitor.nomes, std::move(pc->entradas));
    const Propriedade* metodo = primeira_propriedade(anexo.propriedades, PR_ATTACH_METHOD);
    const bool embutida = metodo != nullptr && valor_inteiro(*metodo) == ATTACH_EMBEDDED_MSG;
    const Propriedade* dados = primeira_propriedade(anexo.propriedades, PR_ATTACH_DATA_OBJ);
    if (dados != nullptr && dados->tipo == PT_BINARY) {
        anexo.tamanho_dados = anexo.adiados ? tamanho_adiado : dados->valor.size();
    }

    const SubnosDoAnexo onde{subnos, subnos_mensagem};
    if (embutida && profundidade <= PROFUNDIDADE_MAX_EMBUTIDA) {
        if (ler_embutida(leitor, nid_do_objeto(dados), onde, profundidade, leitura, anexo)) resultado.danificado = true;
        if (anexo.embutida && anexo.embutida->sem_nomes) resultado.sem_nomes = true;
    } else if (dados != nullptr && dados->tipo == PT_OBJECT) {
        if (ler_dados_do_objeto(leitor, nid_do_objeto(dados), onde, leitura, anexo)) resultado.danificado = true;
    }
    // Checked data was not kept; small data from the heap goes with it.
    if (leitura.so_conferir) remover_dados_do_anexo(anexo.propriedades);
    resultado.anexo = std::move(anexo);
    return resultado;
}

std::optional<MensagemPst> ler_mensagem(const LeitorPst& leitor, uint32_t nid, uint64_t bidData, uint64_t bidSub,
                                        unsigned profundidade, Leitura& leitura) {
    const auto hn = abrir_hn(leitor.ndb, bidData);
    if (!hn) return std::nullopt;
    const SubnosLidos lidos_subnos = ler_mapa_de_subnos(leitor.ndb, bidSub);
    const MapaSubnos& subnos = lidos_subnos.mapa;
    auto pc = ler_pc(*hn, leitor.ndb, subnos);
    // A message without a single property is no message that can be given back.
    if (!pc || pc->entradas.empty()) return std::nullopt;

    MensagemPst mensagem;
    mensagem.nid = nid;
    mensagem.sem_nomes = perde_nomes(leitor, pc->entradas);
    mensagem.propriedades = resolver_nomes(leitor.nomes, std::move(pc->entradas));
    mensagem.danificada = pc->falhas > 0 || !hn->integro || !lidos_subnos.integro || mensagem.sem_nomes ||
                          (profundidade == 0 && talvez_versao_antiga(leitor.ndb, nid, bidData, bidSub));

    // A message without such a subnode has no recipients or attachments; one whose
    // subnode is there but whose table cannot be read has lost them.
    if (auto destinatarios = ler_tabela_do_subno(leitor.ndb, subnos, NID_TABELA_DESTINATARIOS, true)) {
        if (destinatarios->falhas > 0) mensagem.danificada = true;
        mensagem.destinatarios.reserve(destinatarios->linhas.size());
        for (auto& linha : destinatarios->linhas) {
            if (perde_nomes(leitor, linha.celulas)) mensagem.sem_nomes = mensagem.danificada = true;
            mensagem.destinatarios.push_back(resolver_nomes(leitor.nomes, std::move(linha.celulas)));
        }
    } else if (subnos.contains(NID_TABELA_DESTINATARIOS)) {
        mensagem.danificada = true;
    }

    if (const auto anexos = ler_tabela_do_subno(leitor.ndb, subnos, NID_TABELA_ANEXOS, false)) {
        if (anexos->falhas > 0) mensagem.danificada = true;
        for (const auto& linha : anexos->linhas) {
            auto lido = ler_anexo(leitor, linha.id_linha, subnos, profundidade, leitura);
            if (lido.danificado) mensagem.danificada = true;
            if (lido.sem_nomes) mensagem.sem_nomes = true;
            if (lido.anexo) mensagem.anexos.push_back(std::move(*lido.anexo));
        }
    } else if (subnos.contains(NID_TABELA_ANEXOS)) {
        mensagem.danificada = true;
    }
    return mensagem;
}

}  // namespace

std::optional<MensagemPst> ler_mensagem_pst(const LeitorPst& leitor, uint32_t nid, uint64_t bidData, uint64_t bidSub,
                                            unsigned profundidade, std::optional<uint64_t> limite_bytes) {
    Leitura leitura(leitor, limite_bytes, false);
    leitura.primeira_vez(bidData);
    return ler_mensagem(leitor, nid, bidData, bidSub, profundidade, leitura);
}

std::optional<MensagemPst> ler_mensagem_sem_dados_pst(const LeitorPst& leitor, uint32_t nid, uint64_t bidData,
                                                      uint64_t bidSub) {
    Leitura leitura(leitor, std::nullopt, true);
    leitura.primeira_vez(bidData);
    return ler_mensagem(leitor, nid, bidData, bidSub, 0, leitura);
}

EstadoMensagem conferir_mensagem_pst(const LeitorPst& leitor, uint32_t nid, uint64_t bidData, uint64_t bidSub) {
    const auto mensagem = ler_mensagem_sem_dados_pst(leitor, nid, bidData, bidSub);
    if (!mensagem) return EstadoMensagem::Ilegivel;
    return mensagem->danificada ? EstadoMensagem::Danificada : EstadoMensagem::Inteira;
}

std::optional<MensagemPst> ler_mensagem_por_nid(const LeitorPst& leitor, uint32_t nid) {
    const EntradaNo* no = leitor.ndb.no(nid);
    if (no == nullptr) return std::nullopt;
    return ler_mensagem_pst(leitor, nid, no->bidData, no->bidSub, 0);
}

std::optional<MensagemPst> ler_mensagem_adiando_dados(const LeitorPst& leitor, uint32_t nid,
                                                      uint64_t com_a_mensagem_max) {
    const EntradaNo* no = leitor.ndb.no(nid);
    if (no == nullptr) return std::nullopt;
    Leitura leitura(leitor, std::nullopt, false, true);
    leitura.com_a_mensagem_max = com_a_mensagem_max;
    leitura.primeira_vez(no->bidData);
    return ler_mensagem(leitor, nid, no->bidData, no->bidSub, 0, leitura);
}

void passar_dados_adiados(const DadosAdiados& adiados, ReceptorDeFolhas& receptor) {
    DadosLidos lidos;
    passar_arvore_dados(*adiados.ndb, adiados.bid, lidos, receptor);
}

std::vector<std::byte> ler_dados_adiados(const DadosAdiados& adiados) {
    DadosLidos lidos;
    return ler_arvore_dados_juntos(*adiados.ndb, adiados.bid, lidos);
}

}  // namespace correio::pst
