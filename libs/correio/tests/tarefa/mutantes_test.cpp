// Seeded mutants of small stores of the corpus, diagnosed, read and saved as
// PST the way the job does: every message that comes back whole equals the
// clean store's message of the same NID, and every saved PST passes the audit.
#include "correio/tarefa/diagnostico_pst.hpp"

#include <correio/bin/crc.hpp>
#include <correio/bin/leitor.hpp>
#include <correio/pst/escrita/auditoria.hpp>
#include <correio/pst/leitor.hpp>
#include <correio/pst/ndb/layout.hpp>
#include <correio/pst/mensagem.hpp>
#include <correio/pst/ndb/bloco.hpp>
#include <correio/pst/ndb/varredura.hpp>
#include <nucleo/idioma.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "assinatura.hpp"
#include "comum/arquivos.hpp"
#include "danos.hpp"
#include "salvar_apoio.hpp"

namespace {

using namespace salvar_teste;
namespace pst = correio::pst;
using correio::teste::Bytes;
using correio::teste::paginas_bt;
using correio::teste::refazer_crc_bloco;
using correio::teste::refazer_crc_pagina;
using correio::teste::tirar_do_nbt;

void juntar_anexos(const pst::MensagemPst& m, std::multiset<std::string>& anexos) {
    for (const auto& a : m.anexos) {
        for (const auto& p : a.propriedades) {
            if (p.nome.e_id(correio::PR_ATTACH_DATA_BIN) && p.tipo == pst::PT_BINARY) {
                anexos.insert(correio::teste::sha256_hex(p.valor));
            }
        }
        if (a.embutida) juntar_anexos(*a.embutida, anexos);
    }
}

struct Lidas {
    std::map<uint32_t, std::string> inteiras;  // by NID
    std::multiset<std::string> anexos;         // digests of the whole ones' attachment data
};

Lidas ler_inteiras(const pst::LeitorPst& leitor) {
    std::vector<uint32_t> nids;
    pst::percorrer_pastas(leitor.raiz, nids);
    Lidas r;
    for (uint32_t nid : nids) {
        const auto m = pst::ler_mensagem_por_nid(leitor, nid);
        if (!m || m->danificada) continue;
        r.inteiras[nid] = correio::teste::assinatura(*m);
        juntar_anexos(*m, r.anexos);
    }
    return r;
}

// A deterministic generator: the same seed makes the same mutant on every machine.
struct Semente {
    uint64_t estado;
    uint64_t operator()(uint64_t limite) {
        estado = estado * 6364136223846793005u + 1442695040888963407u;
        return limite == 0 ? 0 : (estado >> 33) % limite;
    }
};

// The clean store a family mutates, with what it needs to know of it.
struct Fonte {
    std::string nome;
    Bytes bytes;
    pst::LeitorPst leitor;
    Lidas lidas;
};

// One family: changes a copy of the clean store from one seed; false when the
// store has nothing the family can damage.
using Familia = std::function<bool(const Fonte&, Semente&, Bytes&)>;

bool trocar_bit(const Fonte&, Semente& s, Bytes& b) {
    const uint64_t bit = pst::INICIO_DADOS * 8 + s((b.size() - pst::INICIO_DADOS) * 8);
    b[bit / 8] ^= std::byte{static_cast<uint8_t>(1u << (bit % 8))};
    return true;
}

bool zerar_trecho(const Fonte&, Semente& s, Bytes& b) {
    const uint64_t pos = pst::INICIO_DADOS + s(b.size() - pst::INICIO_DADOS);
    const uint64_t n = 1 + s(4096);
    std::fill(b.begin() + static_cast<std::ptrdiff_t>(pos),
              b.begin() + static_cast<std::ptrdiff_t>(std::min<uint64_t>(b.size(), pos + n)), std::byte{0});
    return true;
}

bool cortar(const Fonte&, Semente& s, Bytes& b) {
    b.resize(pst::INICIO_DADOS + s(b.size() - pst::INICIO_DADOS));
    return true;
}

// A byte of the entries of an NBT or BBT page changed, the page's CRC made to match.
bool danificar_arvore(const Fonte& f, Semente& s, Bytes& b) {
    std::vector<uint64_t> todas = paginas_bt(f.leitor.ndb, pst::PTYPE_NBT, true);
    const auto bbt = paginas_bt(f.leitor.ndb, pst::PTYPE_BBT, true);
    todas.insert(todas.end(), bbt.begin(), bbt.end());
    if (todas.empty()) return false;
    const uint64_t ib = todas[s(todas.size())];
    const auto c = pst::layout::pagina(f.leitor.formato);
    b[ib + s(c.pos_cEnt + 4)] ^= std::byte{static_cast<uint8_t>(1 + s(255))};
    refazer_crc_pagina(b, f.leitor.formato, ib);
    return true;
}

bool xblock_vazio(const Fonte& f, Semente& s, Bytes& b) {
    std::vector<uint64_t> xblocks;
    for (const auto& [bid, e] : f.leitor.ndb.blocos) {
        if (!pst::bid_interno(bid)) continue;
        const auto bloco = pst::ver_bloco(f.leitor.ndb, bid);
        if (bloco && bloco->dados.size() >= 8 && bloco->dados[0] == std::byte{1}) xblocks.push_back(bid);
    }
    if (xblocks.empty()) return false;
    const uint64_t bid = xblocks[s(xblocks.size())];
    const uint64_t ib = f.leitor.ndb.bloco(bid)->ib;
    b[ib + 2] = b[ib + 3] = std::byte{0};
    refazer_crc_bloco(b, f.leitor.ndb, bid);
    return true;
}

bool trocar_ptype(const Fonte& f, Semente& s, Bytes& b) {
    const uint8_t arvore = s(2) == 0 ? pst::PTYPE_NBT : pst::PTYPE_BBT;
    const auto todas = paginas_bt(f.leitor.ndb, arvore, true);
    if (todas.empty()) return false;
    const uint64_t ib = todas[s(todas.size())];
    b[ib + pst::layout::pagina(f.leitor.formato).pos_ptype] = std::byte{static_cast<uint8_t>(s(256))};
    return true;
}

// Node 0x61 taken out of its NBT leaves, the pages' CRCs recomputed.
bool tirar_mapa_de_nomes(const Fonte& f, Semente&, Bytes& b) { return tirar_do_nbt(b, f.leitor.ndb, pst::NID_MAPA_NOMES) > 0; }

// One mutant through the diagnosis, the reader and the save as PST.
void conferir_mutante(const Fonte& f, const Bytes& mutante, const std::string& rotulo, bool com_juizes) {
    SCOPED_TRACE(rotulo);
    auto leitor = pst::abrir_pst(mutante);
    if (!leitor) return;
    nucleo::Diario diario;
    const auto exame = correio::tarefa::diagnosticar_pst(*leitor, diario, {});
    if (exame.estado != correio::tarefa::Situacao::Integro) {
        EXPECT_FALSE(exame.achados.empty());
    }
    // Every message read whole is the clean store's of the same NID.
    const Lidas agora = ler_inteiras(*leitor);
    for (const auto& [nid, a] : agora.inteiras) {
        const auto antes = f.lidas.inteiras.find(nid);
        if (antes == f.lidas.inteiras.end()) continue;  // damaged in the clean store too, or not there
        EXPECT_EQ(a, antes->second) << "message 0x" << std::hex << nid;
    }

    PastaTeste pasta;
    const fs::path arquivo =
        pasta.escrever("mutante.pst", std::string_view(reinterpret_cast<const char*>(mutante.data()), mutante.size()));
    const Caixa caixa{arquivo};
    if (!caixa.leitor) return;
    const auto s = salvar(caixa, FormatoSaida::Pst);
    ASSERT_TRUE(s.resultado.ok()) << s.resultado.erro();
    std::multiset<std::string> anexos_salvos;
    uint64_t salvas = 0;
    for (const fs::path& destino : s.resultado->caminhos) {
        const Bytes saida = correio::teste::ler_arquivo(destino);
        EXPECT_EQ(pst::escrita::auditar_pst(saida), std::vector<std::string>{}) << destino;
        const auto copia = pst::abrir_pst(saida);
        ASSERT_TRUE(copia.has_value()) << destino;
        EXPECT_EQ(copia->saude.paginas_ruins, 0u);
        std::vector<uint32_t> nids;
        pst::percorrer_pastas(copia->raiz, nids);
        for (uint32_t nid : nids) {
            const auto m = pst::ler_mensagem_por_nid(*copia, nid);
            if (!m) continue;
            ++salvas;
            juntar_anexos(*m, anexos_salvos);
        }
        if (com_juizes) {
            if (programa_existe("pffexport")) {
                const fs::path alvo = pasta.caminho() / "pffexport";
                EXPECT_EQ(std::system(("pffexport -q -t " + entre_aspas(alvo) + " " + entre_aspas(destino) + " >/dev/null 2>&1").c_str()), 0);
            }
            if (programa_existe("readpst")) {
                const fs::path alvo = pasta.caminho() / "readpst";
                fs::create_directories(alvo);
                EXPECT_EQ(std::system(("readpst -j 0 -q -o " + entre_aspas(alvo) + " " + entre_aspas(destino) + " >/dev/null 2>&1").c_str()), 0);
            }
        }
    }
    EXPECT_EQ(salvas, s.resultado->salvas);
    // The attachment data of every message the save read whole is in the output.
    const Lidas da_caixa = ler_inteiras(*caixa.leitor);
    for (const auto& digesto : da_caixa.anexos) {
        EXPECT_GE(anexos_salvos.count(digesto), da_caixa.anexos.count(digesto)) << digesto;
    }
}

struct FamiliaNomeada {
    uint64_t numero;  // its seeds start at 1000 times it
    const char* nome;
    Familia mudar;
    int mutantes;  // per store
};

// Runs each family's seeds over each small store; gives how many mutants were made.
int percorrer(std::span<const FamiliaNomeada> familias) {
    int feitos = 0;
    for (const char* nome : {"gopst__32-bit.pst", "javalibpst__dist-list.pst", "pstsdk__sample1.pst",
                             "rubymsg__attachAndInline.pst"}) {
        Bytes bytes = correio::teste::ler_arquivo(corpus("pst") / nome);
        auto leitor = pst::abrir_pst(bytes);
        EXPECT_TRUE(leitor) << nome;
        if (!leitor) continue;
        Fonte f{nome, bytes, std::move(*leitor), {}};
        f.lidas = ler_inteiras(f.leitor);
        EXPECT_FALSE(f.lidas.inteiras.empty()) << nome;
        for (const auto& familia : familias) {
            for (int i = 0; i < familia.mutantes; ++i) {
                const uint64_t semente = 1000 * familia.numero + static_cast<uint64_t>(i);
                Semente s{semente};
                Bytes mutante = f.bytes;
                if (!familia.mudar(f, s, mutante)) break;
                conferir_mutante(f, mutante, std::string(nome) + ", " + familia.nome + ", seed " + std::to_string(semente),
                                 i == 0 && familia.mutantes > 1 && feitos % 3 == 0);
                ++feitos;
            }
        }
    }
    return feitos;
}

TEST(Mutantes, MensagensInteirasSaoAsDoOriginal) {
    nucleo::definir_idioma_atual("pt-BR");
    const FamiliaNomeada familias[] = {
        {0, "bit flip", trocar_bit, 20},
        {2, "cut", cortar, 6},
        {3, "B-tree entry, CRC recomputed", danificar_arvore, 15},
        {4, "XBLOCK cEnt 0", xblock_vazio, 3},
        {5, "page ptype", trocar_ptype, 6},
        {6, "node 0x61 out of the NBT", tirar_mapa_de_nomes, 1},
    };
    EXPECT_GT(percorrer(familias), 150);
}

TEST(Mutantes, TrechosZerados) {
    nucleo::definir_idioma_atual("pt-BR");
    const FamiliaNomeada familias[] = {{1, "zeroed range", zerar_trecho, 30}};
    percorrer(familias);
}

}  // namespace
