// Real stores of the corpus damaged on purpose and diagnosed as the job does:
// the damage marks the messages it touched, and a verdict that promises every
// message ("integro", "reparavel") never comes from a copy that lost one.
#include "correio/tarefa/diagnostico_pst.hpp"

#include <correio/mbox/varredura.hpp>
#include <correio/tarefa/leitura.hpp>
#include <correio/tarefa/resumo_mbox.hpp>

#include <correio/bin/crc.hpp>
#include <correio/bin/leitor.hpp>
#include <correio/pst/leitor.hpp>
#include <correio/pst/ndb/layout.hpp>
#include <correio/pst/ltp/heap.hpp>
#include <correio/pst/ltp/pc.hpp>
#include <correio/pst/ltp/tc.hpp>
#include <correio/pst/mensagem.hpp>
#include <correio/pst/ndb/bloco.hpp>
#include <correio/pst/ndb/varredura.hpp>
#include <nucleo/idioma.hpp>

#include "assinatura.hpp"
#include "comum/arquivos.hpp"
#include "danos.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace pst = correio::pst;
using correio::teste::Bytes;
using correio::teste::paginas_bt;
using correio::teste::refazer_crc_bloco;
using correio::teste::refazer_crc_pagina;
using correio::teste::tirar_do_nbt;
using correio::tarefa::Situacao;

Bytes do_corpus(const std::string& nome) { return correio::teste::ler_arquivo(fs::path(QUORIX_CORPUS) / "pst" / nome); }

// The whole messages of the tree, by NID.
std::map<uint32_t, std::string> inteiras(const pst::LeitorPst& leitor) {
    std::vector<uint32_t> nids;
    pst::percorrer_pastas(leitor.raiz, nids);
    std::map<uint32_t, std::string> r;
    for (uint32_t nid : nids) {
        const auto m = pst::ler_mensagem_por_nid(leitor, nid);
        if (m && !m->danificada) r[nid] = correio::teste::assinatura(*m);
    }
    return r;
}

struct Diagnostico {
    std::optional<pst::LeitorPst> leitor;
    correio::tarefa::Exame exame;
};

Diagnostico diagnosticar(const Bytes& bytes) {
    Diagnostico d;
    d.leitor = pst::abrir_pst(bytes);
    if (!d.leitor) return d;
    nucleo::Diario diario;
    d.exame = correio::tarefa::diagnosticar_pst(*d.leitor, diario, {});
    return d;
}

// The promise of the verdicts: "integro" and "reparavel" only when every
// message whole in the original comes back whole; anything but "integro" with
// a finding that says why.
void conferir_promessa(const std::map<uint32_t, std::string>& original, const Bytes& copia, const std::string& nome) {
    SCOPED_TRACE(nome);
    const auto d = diagnosticar(copia);
    if (!d.leitor) return;
    const auto estado = d.exame.estado;
    if (estado != Situacao::Integro) {
        EXPECT_FALSE(d.exame.achados.empty());
    }
    if (estado != Situacao::Integro && estado != Situacao::Reparavel) return;
    const auto agora = inteiras(*d.leitor);
    for (const auto& [nid, a] : original) {
        const auto achada = agora.find(nid);
        ASSERT_NE(achada, agora.end()) << std::hex << nid;
        EXPECT_EQ(achada->second, a) << std::hex << nid;
    }
}

// The data blocks of the first attachment of `nid` whose data lies in a
// subnode: an object's data, or with `binario` binary data (PR_ATTACH_DATA_BIN).
std::vector<uint64_t> blocos_do_anexo(const pst::LeitorPst& leitor, uint32_t nid, bool binario = false) {
    const pst::Ndb& ndb = leitor.ndb;
    const pst::MapaSubnos subnos = pst::mapa_de_subnos(ndb, ndb.no(nid)->bidSub);
    const auto tabela = pst::ler_tabela_do_subno(ndb, subnos, pst::NID_TABELA_ANEXOS, false);
    if (!tabela) return {};
    for (const auto& linha : tabela->linhas) {
        const auto anexo = subnos.find(linha.id_linha);
        if (anexo == subnos.end()) continue;
        const pst::MapaSubnos do_anexo = pst::mapa_de_subnos(ndb, anexo->second.bidSub);
        const auto hn = pst::abrir_hn(ndb, anexo->second.bidData);
        const auto pc = hn ? pst::ler_pc(*hn, ndb, do_anexo, correio::PR_ATTACH_DATA_BIN) : std::nullopt;
        if (!pc) continue;
        std::vector<uint32_t> objetos;
        for (const auto& v : pc->nao_lidos) {
            if (binario) objetos.push_back(v.nid);
        }
        for (const auto& e : pc->entradas) {
            if (binario || e.id != correio::PR_ATTACH_DATA_OBJ || e.tipo != pst::PT_OBJECT || e.valor.size() < 4) continue;
            objetos.push_back(correio::bin::de_bytes<uint32_t>(std::span<const std::byte>(e.valor).first(4)));
        }
        for (const uint32_t objeto : objetos) {
            const auto sub = do_anexo.contains(objeto) ? do_anexo.find(objeto) : subnos.find(objeto);
            if (sub == subnos.end() || sub == do_anexo.end() || sub->second.bidData == 0) continue;
            const uint64_t bid = sub->second.bidData;
            if (!pst::bid_interno(bid)) return {bid};
            // One XBLOCK level is enough for the attachments of the corpus.
            const auto x = pst::ler_bloco(ndb, bid);
            std::vector<uint64_t> filhos;
            const correio::bin::Leitor l(x->dados);
            const uint16_t cEnt = *l.u16(2);
            for (uint64_t i = 0; i < cEnt; ++i) filhos.push_back(*l.u64(8 + 8 * i));
            return filhos;
        }
    }
    return {};
}

// 4 KiB zeroed inside attachment data (its trailers left alone) in two
// messages of a sound store, for objects and for binary data: those two, and
// only those, come back marked by the diagnosis, by the read job (which only
// checks the data) and by a whole read; the verdict is "parcial".
TEST(CorpusDanificado, DadosDeAnexoZeradosMarcamAsMensagensCertas) {
    nucleo::definir_idioma_atual("pt-BR");
    struct Caso {
        std::string arquivo;
        bool binario;
    };
    for (const Caso& c : {Caso{"aspose-net__Outlook_1.pst", false}, Caso{"pst2john__2003_high-encryption_quickquick.pst", true}}) {
        SCOPED_TRACE(c.arquivo);
        auto bytes = do_corpus(c.arquivo);
        std::set<uint32_t> alvos;
        {
            const auto sadio = pst::abrir_pst(bytes);
            ASSERT_TRUE(sadio);
            std::vector<uint32_t> nids;
            pst::percorrer_pastas(sadio->raiz, nids);
            for (uint32_t nid : nids) {
                const auto blocos = blocos_do_anexo(*sadio, nid, c.binario);
                if (blocos.empty() || alvos.size() == 2) continue;
                alvos.insert(nid);
                const pst::EntradaBloco* b = sadio->ndb.bloco(blocos.front());
                std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(b->ib), std::min<uint64_t>(b->cb, 4096),
                            std::byte{0});
            }
            ASSERT_EQ(alvos.size(), 2u);
        }
        const auto d = diagnosticar(bytes);
        ASSERT_TRUE(d.leitor);
        EXPECT_EQ(d.exame.estado, Situacao::Parcial);
        EXPECT_EQ(d.exame.danificadas, 2u);
        EXPECT_EQ(d.exame.ilegiveis, 0u);
        // The password-protected store also has a finding of its password.
        EXPECT_EQ(std::count(d.exame.achados.begin(), d.exame.achados.end(),
                             nucleo::traduzir("correio-pst-danificadas", {{"n", "2"}})),
                  1);
        std::vector<uint32_t> nids;
        pst::percorrer_pastas(d.leitor->raiz, nids);
        for (uint32_t nid : nids) {
            const auto m = pst::ler_mensagem_por_nid(*d.leitor, nid);
            ASSERT_TRUE(m);
            EXPECT_EQ(m->danificada, alvos.contains(nid)) << std::hex << nid;
            const auto lida = correio::tarefa::ler_pst(*d.leitor, nid);
            ASSERT_TRUE(lida);
            EXPECT_EQ(lida->danificada, alvos.contains(nid)) << std::hex << nid;
        }
    }
}

// Copies cut short, zeroed and bit-flipped at spread-out places of four
// stores of every format: none keeps a verdict that promises a message it lost.
TEST(CorpusDanificado, NenhumaCopiaPrometeOQuePerdeu) {
    nucleo::definir_idioma_atual("pt-BR");
    for (const char* nome : {"aspose-net__Outlook_1.pst", "gopst__support.pst", "pst2john__97_outlook_pass12345.pst",
                             "javalibpst__dist-list.pst"}) {
        const Bytes original = do_corpus(nome);
        const auto sadio = pst::abrir_pst(original);
        ASSERT_TRUE(sadio);
        const auto antes = inteiras(*sadio);
        ASSERT_FALSE(antes.empty());
        uint64_t semente = 12345;
        const auto proximo = [&] {
            semente = semente * 6364136223846793005u + 1442695040888963407u;
            return semente >> 33;
        };
        for (int k = 1; k < 8; ++k) {
            const Bytes cortada(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(original.size() * k / 8));
            conferir_promessa(antes, cortada, std::string(nome) + " cut at " + std::to_string(k) + "/8");
        }
        for (int i = 0; i < 8; ++i) {
            Bytes zerada = original;
            const uint64_t pos = proximo() % original.size();
            std::fill(zerada.begin() + static_cast<std::ptrdiff_t>(pos),
                      zerada.begin() + static_cast<std::ptrdiff_t>(std::min<uint64_t>(zerada.size(), pos + 4096)),
                      std::byte{0});
            conferir_promessa(antes, zerada, std::string(nome) + " zeroed at " + std::to_string(pos));
            Bytes trocada = original;
            const uint64_t bit = pst::INICIO_DADOS * 8 + proximo() % ((original.size() - pst::INICIO_DADOS) * 8);
            trocada[bit / 8] ^= std::byte{static_cast<uint8_t>(1u << (bit % 8))};
            conferir_promessa(antes, trocada, std::string(nome) + " bit flipped at " + std::to_string(bit / 8));
        }
    }
}

Bytes do_corpus_cortado(const std::string& nome) {
    const Bytes inteira = do_corpus(nome);
    return Bytes(inteira.begin(), inteira.begin() + static_cast<std::ptrdiff_t>(inteira.size() / 2));
}

bool tem_achado(const correio::tarefa::Exame& exame, const std::string& texto) {
    return std::find(exame.achados.begin(), exame.achados.end(), texto) != exame.achados.end();
}

// A file cut in half loses what lay past the cut, and says so.
TEST(CorpusDanificado, CorteDizOQueSePerdeu) {
    nucleo::definir_idioma_atual("pt-BR");
    const Bytes original = do_corpus("aspose-net__Outlook_1.pst");
    const Bytes cortada(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(original.size() / 2));
    const auto d = diagnosticar(cortada);
    ASSERT_TRUE(d.leitor);
    EXPECT_EQ(d.exame.estado, Situacao::Parcial);
    EXPECT_TRUE(d.leitor->cortado);
    EXPECT_GT(d.leitor->ndb.perdas.alem_do_fim, 0u);
    const std::string achado =
        nucleo::traduzir("correio-pst-alem-do-fim", {{"n", std::to_string(d.leitor->ndb.perdas.alem_do_fim)}});
    EXPECT_NE(std::find(d.exame.achados.begin(), d.exame.achados.end(), achado), d.exame.achados.end());

    // Messages whose nodes the cut took, but which the contents tables still
    // list, can no longer be read: the count and its finding say so.
    const auto perdidas = diagnosticar(do_corpus_cortado("pst2john__97_outlook_pass12345.pst"));
    ASSERT_TRUE(perdidas.leitor);
    EXPECT_EQ(perdidas.leitor->contagem.mensagens_perdidas, 112u);
    EXPECT_EQ(perdidas.exame.ilegiveis, 112u);
    EXPECT_EQ(perdidas.exame.mensagens, perdidas.leitor->contagem.mensagens + 112u);
    EXPECT_TRUE(tem_achado(perdidas.exame, nucleo::traduzir("correio-pst-ilegiveis", {{"n", "112"}})));
}

// One bit flipped in a byte no reader looks at, in every NBT leaf page of
// every store of the corpus: each page fails its CRC, and every message still
// comes back whole.
TEST(CorpusDanificado, BitNoEnchimentoDasFolhasNbtNaoPerdeMensagens) {
    nucleo::definir_idioma_atual("pt-BR");
    for (const auto& e : fs::directory_iterator(fs::path(QUORIX_CORPUS) / "pst")) {
        SCOPED_TRACE(e.path().filename().string());
        const Bytes original = correio::teste::ler_arquivo(e.path());
        const auto sadio = pst::abrir_pst(original);
        ASSERT_TRUE(sadio);
        const auto antes = inteiras(*sadio);
        Bytes copia = original;
        size_t trocadas = 0;
        for (uint64_t ib : paginas_bt(sadio->ndb, pst::PTYPE_NBT)) {
            const auto pagina = pst::ler_pagina_bt(sadio->ndb, ib, pst::PTYPE_NBT);
            uint64_t enchimento = 0;
            switch (sadio->formato) {
                case pst::FormatoPst::Unicode: enchimento = 492; break;   // dwPadding
                case pst::FormatoPst::Unicode4k: enchimento = 4064; break;  // after cLevel
                case pst::FormatoPst::Ansi:  // only the unused part of the entry area
                    if (pagina->entradas.size() < 496) enchimento = pagina->entradas.size();
                    break;
            }
            if (enchimento == 0) continue;
            copia[ib + enchimento] ^= std::byte{0x04};
            ++trocadas;
        }
        if (trocadas == 0) continue;
        const auto d = diagnosticar(copia);
        ASSERT_TRUE(d.leitor);
        EXPECT_GT(d.leitor->saude.paginas_ruins, 0u);
        EXPECT_EQ(d.leitor->ndb.perdas, pst::Perdas{});
        const auto agora = inteiras(*d.leitor);
        for (const auto& [nid, a] : antes) {
            const auto achada = agora.find(nid);
            ASSERT_NE(achada, agora.end()) << std::hex << nid;
            EXPECT_EQ(achada->second, a) << std::hex << nid;
        }
    }
}

// Damaged copies of every corpus MBOX: the read marks exactly the messages
// the diagnosis counts as damaged. A message repeated whole is counted by its
// own finding, not as damage, and the read agrees.
TEST(CorpusDanificado, MboxLeituraEDiagnosticoConcordam) {
    nucleo::definir_idioma_atual("pt-BR");
    uint64_t repetidas = 0;
    for (const auto& e : fs::directory_iterator(fs::path(QUORIX_CORPUS) / "mbox")) {
        const std::string original = correio::teste::ler_texto(e.path());
        const size_t meio = original.size() / 2;
        const size_t segundo = original.find("\nFrom ", 1);
        std::vector<std::pair<std::string, std::string>> copias = {
            {"as it is", original},
            {"repeated whole", original + "\n" + original},
            {"cut in half", original.substr(0, meio)},
            {"zeroed in the middle", original.substr(0, meio) + std::string(300, '\0') + original.substr(meio + 300)},
        };
        if (segundo != std::string::npos) {
            copias.push_back({"second separator lost", original.substr(0, segundo + 1) + original.substr(segundo + 6)});
        }
        for (const auto& [dano, texto] : copias) {
            SCOPED_TRACE(e.path().filename().string() + ", " + dano);
            const auto dados = std::as_bytes(std::span(texto.data(), texto.size()));
            const auto indice = correio::mbox::varrer_mbox(dados);
            nucleo::Diario diario;
            const auto exame = correio::tarefa::resumir_mbox(indice, diario);
            uint64_t marcadas = 0;
            for (uint64_t id = 0; id < indice.mensagens.size(); ++id) {
                const auto lida = correio::tarefa::ler_mbox(indice, dados, id);
                ASSERT_TRUE(lida);
                marcadas += lida->danificada;
            }
            EXPECT_EQ(marcadas, exame.danificadas);
            repetidas += indice.repetidas;
        }
    }
    EXPECT_GT(repetidas, 0u);  // the repeats, which once split the two, were met
}

}  // namespace

// An XBLOCK whose cEnt was set to 0, its CRC recomputed: the attachment data
// it carried would come back empty. The message is damaged, never whole.
TEST(CorpusDanificado, XblockSemEntradasMarcaAMensagem) {
    nucleo::definir_idioma_atual("pt-BR");
    const Bytes original = do_corpus("aspose-net__Outlook_1.pst");
    const auto sadio = pst::abrir_pst(original);
    ASSERT_TRUE(sadio);
    const auto antes = inteiras(*sadio);
    std::optional<uint64_t> xblock;
    for (const auto& [bid, e] : sadio->ndb.blocos) {
        if (!pst::bid_interno(bid)) continue;
        const auto b = pst::ver_bloco(sadio->ndb, bid);
        if (b && b->dados.size() >= 8 && b->dados[0] == std::byte{1} && b->dados[1] == std::byte{1}) {
            xblock = bid;
            break;
        }
    }
    ASSERT_TRUE(xblock);
    Bytes copia = original;
    const uint64_t ib = sadio->ndb.bloco(*xblock)->ib;
    copia[ib + 2] = copia[ib + 3] = std::byte{0};
    refazer_crc_bloco(copia, sadio->ndb, *xblock);
    const auto d = diagnosticar(copia);
    ASSERT_TRUE(d.leitor);
    EXPECT_EQ(d.exame.estado, Situacao::Parcial);
    EXPECT_EQ(d.exame.danificadas, 1u);
    EXPECT_EQ(inteiras(*d.leitor).size(), antes.size() - 1);
    conferir_promessa(antes, copia, "XBLOCK cEnt 0");
}

// B-tree pages whose only fault is their type byte, reached through sound
// references: their entries are kept, and every message comes back whole.
TEST(CorpusDanificado, TipoDePaginaTrocadoNaoPerdeMensagens) {
    nucleo::definir_idioma_atual("pt-BR");
    for (const char* nome : {"aspose-net__Outlook_1.pst", "gopst__support.pst", "pst2john__97_outlook_pass12345.pst"}) {
        const Bytes original = do_corpus(nome);
        const auto sadio = pst::abrir_pst(original);
        ASSERT_TRUE(sadio);
        const auto antes = inteiras(*sadio);
        const auto campos = pst::layout::pagina(sadio->formato);
        for (const uint8_t ptype : {uint8_t{0}, uint8_t{128}, uint8_t{134}}) {
            SCOPED_TRACE(std::string(nome) + " ptype " + std::to_string(ptype));
            Bytes copia = original;
            for (const uint8_t arvore : {pst::PTYPE_NBT, pst::PTYPE_BBT}) {
                for (uint64_t ib : paginas_bt(sadio->ndb, arvore)) copia[ib + campos.pos_ptype] = std::byte{ptype};
            }
            const auto d = diagnosticar(copia);
            ASSERT_TRUE(d.leitor);
            EXPECT_NE(d.exame.estado, Situacao::Integro);
            EXPECT_EQ(d.exame.ilegiveis, 0u);
            const auto agora = inteiras(*d.leitor);
            for (const auto& [nid, a] : antes) {
                const auto achada = agora.find(nid);
                ASSERT_NE(achada, agora.end()) << std::hex << nid;
                EXPECT_EQ(achada->second, a) << std::hex << nid;
            }
        }
    }
}

// Node 0x61 taken out of its NBT leaf (the page's CRC recomputed): its blocks
// are still in the BBT and are found there, so nothing is lost. With its data
// block zeroed as well nothing is left to find: the message that carries
// named properties is damaged, and the verdict says why.
TEST(CorpusDanificado, MapaDeNomesForaDoIndice) {
    nucleo::definir_idioma_atual("pt-BR");
    const Bytes original = do_corpus("pstsdk__sample1.pst");
    const auto sadio = pst::abrir_pst(original);
    ASSERT_TRUE(sadio);
    ASSERT_EQ(sadio->formato, pst::FormatoPst::Unicode);
    const auto antes = inteiras(*sadio);
    Bytes copia = original;
    ASSERT_GT(tirar_do_nbt(copia, sadio->ndb, pst::NID_MAPA_NOMES), 0u);
    const auto achado = diagnosticar(copia);
    ASSERT_TRUE(achado.leitor);
    EXPECT_EQ(achado.leitor->ndb.no(pst::NID_MAPA_NOMES), nullptr);
    EXPECT_TRUE(achado.leitor->nomes_achados);
    EXPECT_EQ(achado.leitor->nomes, sadio->nomes);
    EXPECT_EQ(achado.exame.estado, Situacao::Reparavel);
    // The map came back from the blocks, not the messages from a scan: the
    // finding says which.
    EXPECT_TRUE(tem_achado(achado.exame, nucleo::traduzir("correio-pst-nomes-achados")));
    EXPECT_FALSE(tem_achado(achado.exame, nucleo::traduzir("correio-pst-indices")));
    conferir_promessa(antes, copia, "0x61 out of the NBT");
    // The search reads every block, and says so as it goes; a store whose
    // index names its map is not searched: only the walk of each of its two
    // small B-trees tells, once.
    size_t lidos = 0;
    ASSERT_TRUE(pst::abrir_pst(copia, [&lidos] { ++lidos; }));
    EXPECT_GE(lidos, sadio->ndb.blocos.size());
    lidos = 0;
    ASSERT_TRUE(pst::abrir_pst(original, [&lidos] { ++lidos; }));
    EXPECT_EQ(lidos, 2u);

    const pst::EntradaBloco* bloco = sadio->ndb.bloco(sadio->ndb.no(pst::NID_MAPA_NOMES)->bidData);
    std::fill_n(copia.begin() + static_cast<std::ptrdiff_t>(bloco->ib), bloco->cb, std::byte{0});
    const auto perdido = diagnosticar(copia);
    ASSERT_TRUE(perdido.leitor);
    EXPECT_TRUE(perdido.leitor->nomes_ausentes);
    EXPECT_EQ(perdido.exame.estado, Situacao::Parcial);
    EXPECT_EQ(perdido.exame.danificadas, 1u);
    EXPECT_TRUE(tem_achado(perdido.exame, nucleo::traduzir("correio-pst-nomes")));
    EXPECT_TRUE(inteiras(*perdido.leitor).empty());
}

// The current NBT leaf page that names one node zeroed: the scans take the
// node back from an older copy of that page, and what it names is older too.
// An older name-to-id map lacks the ids of the messages filed after it, and
// an older message node names the blocks of a former version of the message,
// freed since. Either message is damaged, never whole with less than it had;
// every message that comes back whole is the sound store's.
TEST(CorpusDanificado, NoDeFolhaAntigaNaoDaMensagemInteira) {
    nucleo::definir_idioma_atual("pt-BR");
    struct Caso {
        const char* arquivo;
        uint32_t escondido;  // the node whose current leaf page is zeroed
        uint32_t marcada;    // the message that changed after the older page
        bool sem_nomes;
    };
    for (const Caso& c : {Caso{"rubymsg__attachAndInline.pst", pst::NID_MAPA_NOMES, 0x200024, true},
                          Caso{"pstsdk__sample1.pst", 0x200024, 0x200024, false}}) {
        SCOPED_TRACE(c.arquivo);
        const Bytes original = do_corpus(c.arquivo);
        const auto sadio = pst::abrir_pst(original);
        ASSERT_TRUE(sadio);
        const auto antes = inteiras(*sadio);
        ASSERT_TRUE(antes.contains(c.marcada));
        const pst::EntradaNo atual = *sadio->ndb.no(c.escondido);
        const auto& le = pst::layout::entrada(sadio->formato);
        Bytes copia = original;
        bool zerada = false;
        for (uint64_t ib : paginas_bt(sadio->ndb, pst::PTYPE_NBT)) {
            const auto pagina = pst::ler_pagina_bt(sadio->ndb, ib, pst::PTYPE_NBT);
            for (uint64_t pos = 0; pos + pagina->tamanho_entrada <= pagina->entradas.size(); pos += pagina->tamanho_entrada) {
                const correio::bin::Leitor e(pagina->entradas.subspan(pos, pagina->tamanho_entrada));
                if (e.u32(0) != c.escondido || e.campo(le.nbt_bidData, le.largura) != atual.bidData) continue;
                std::fill_n(copia.begin() + static_cast<std::ptrdiff_t>(ib), pst::layout::pagina(sadio->formato).tamanho,
                            std::byte{0});
                zerada = true;
            }
        }
        ASSERT_TRUE(zerada);
        const auto d = diagnosticar(copia);
        ASSERT_TRUE(d.leitor);
        const pst::EntradaNo* antigo = d.leitor->ndb.no(c.escondido);
        ASSERT_NE(antigo, nullptr);
        EXPECT_TRUE(antigo->pela_varredura);
        EXPECT_NE(antigo->bidData, atual.bidData);
        EXPECT_EQ(d.leitor->nomes_incertos, c.escondido == pst::NID_MAPA_NOMES);
        EXPECT_EQ(d.exame.estado, Situacao::Parcial);
        EXPECT_EQ(tem_achado(d.exame, nucleo::traduzir("correio-pst-nomes")), c.sem_nomes);
        const auto m = pst::ler_mensagem_por_nid(*d.leitor, c.marcada);
        ASSERT_TRUE(m);
        EXPECT_TRUE(m->danificada);
        EXPECT_EQ(m->sem_nomes, c.sem_nomes);
        const auto agora = inteiras(*d.leitor);
        EXPECT_FALSE(agora.contains(c.marcada));
        for (const auto& [nid, a] : agora) {
            const auto era = antes.find(nid);
            if (era != antes.end()) {
                EXPECT_EQ(a, era->second) << std::hex << nid;
            }
        }
    }
}
