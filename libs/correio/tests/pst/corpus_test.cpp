// Every PST/OST of the corpus against what two independent readers extracted
// from it (tools/esperados_pst.py wrote the fixtures in dados/pst/).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "correio/bin/crc.hpp"
#include "correio/bin/escritor.hpp"
#include "correio/bin/leitor.hpp"
#include "correio/pst/leitor.hpp"
#include "correio/pst/mensagem.hpp"
#include "comum/arquivos.hpp"

namespace correio::pst {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// What the judges can see of an item: subject, recipient names, attachment digests.
json assinatura(const MensagemPst& m) {
    json r;
    const auto assunto = assunto_da_mensagem(m.propriedades);
    r["assunto"] = assunto ? json(*assunto) : json(nullptr);
    std::vector<std::string> nomes;
    for (const auto& d : m.destinatarios) {
        const Propriedade* nome = primeira_propriedade(d, 0x3001);
        if (const auto texto = nome ? propriedade_para_texto(*nome) : std::nullopt) nomes.push_back(*texto);
    }
    std::sort(nomes.begin(), nomes.end());
    r["destinatarios"] = nomes;
    std::vector<std::string> anexos;
    int embutidas = 0;
    for (const auto& a : m.anexos) {
        if (a.embutida) {
            ++embutidas;
        } else if (const Propriedade* dados = primeira_propriedade(a.propriedades, PR_ATTACH_DATA_OBJ)) {
            anexos.push_back(teste::sha256_hex(dados->valor));
        }
    }
    std::sort(anexos.begin(), anexos.end());
    r["anexos"] = anexos;
    r["embutidas"] = embutidas;
    return r;
}

bool contem_todos(const json& nossos_json, const json& deles) {
    auto nossos = nossos_json.get<std::vector<std::string>>();
    for (const auto& a : deles) {
        const auto achado = std::find(nossos.begin(), nossos.end(), a.get<std::string>());
        if (achado == nossos.end()) return false;
        nossos.erase(achado);
    }
    return true;
}

// Same subject, and every recipient and attachment the judge wrote out is ours
// byte for byte (pffexport leaves out attachments whose method it cannot read
// and the recipients of some calendar items).
bool contem(const json& nosso, const json& deles) {
    if (nosso["assunto"] != deles["assunto"]) return false;
    if (nosso["embutidas"].get<int>() < deles["embutidas"].get<int>()) return false;
    return contem_todos(nosso["anexos"], deles["anexos"]) &&
           contem_todos(nosso["destinatarios"], deles["destinatarios"]);
}

const PastaLida* filha_por_nome(const PastaLida& pasta, const json& nome) {
    for (const auto& f : pasta.filhas) {
        if (nome.is_null() || nome_da_pasta(f) == nome.get<std::string>()) return &f;
    }
    return nullptr;
}

// Items pffexport leaves out of a folder that its contents table lists: the
// free/busy item, and the Chunks-Test contacts whose property tables it cannot
// read (readpst counts 21 contacts there, as we do).
size_t itens_que_o_juiz_pula(const std::string& arquivo, const json& caminho) {
    if (caminho == json::array({"Freebusy Data"})) return 1;
    if (arquivo == "aspose-net__Chunks-Test_part1.pst" && caminho == json::array({"Top of Personal Folders", "Contacts"})) {
        return 12;
    }
    return 0;
}

class Corpus : public ::testing::TestWithParam<std::string> {};

TEST_P(Corpus, LeOQueOsJuizesExtraem) {
    const fs::path arquivo = fs::path(QUORIX_CORPUS) / "pst" / GetParam();
    const fs::path esperado_caminho =
        fs::path(QUORIX_DADOS_TESTE) / "pst" / (fs::path(GetParam()).stem().string() + ".json");
    std::ifstream f(esperado_caminho);
    ASSERT_TRUE(f) << esperado_caminho;
    const json esperado = json::parse(f);

    const auto bytes = teste::ler_arquivo(arquivo);
    auto leitor = abrir_pst(bytes);
    ASSERT_TRUE(leitor.has_value());
    if (!esperado.contains("pastas")) {
        // Both judges refuse it; we must still give back messages.
        EXPECT_GT(leitor->contagem.mensagens, 0u);
        EXPECT_NE(leitor->situacao, Situacao::Integro);
        return;
    }

    // Items per folder path: the judges' signatures must be among ours.
    std::map<std::string, std::vector<json>> esperados_por_pasta;
    for (const auto& item : esperado["itens"]) esperados_por_pasta[item["pasta"].dump()].push_back(item);

    for (const auto& p : esperado["pastas"]) {
        const PastaLida* pasta = &leitor->raiz;
        for (const auto& nome : p["caminho"]) {
            if (pasta != nullptr) pasta = filha_por_nome(*pasta, nome);
        }
        if (pasta == nullptr) {
            // pffexport also lists search folders, which hold no messages of their own and
            // are not part of the tree we read.
            EXPECT_EQ(p["itens"].get<size_t>(), 0u) << p["caminho"].dump();
            continue;
        }
        EXPECT_EQ(pasta->mensagens.size(), p["itens"].get<size_t>() + itens_que_o_juiz_pula(GetParam(), p["caminho"]))
            << p["caminho"].dump();

        std::vector<json> nossos;
        for (uint32_t nid : pasta->mensagens) {
            auto m = ler_mensagem_por_nid(*leitor, nid);
            ASSERT_TRUE(m.has_value()) << std::hex << nid;
            nossos.push_back(assinatura(*m));
        }
        for (const auto& item : esperados_por_pasta[p["caminho"].dump()]) {
            const auto achado = std::find_if(nossos.begin(), nossos.end(), [&](const json& nosso) {
                return contem(nosso, item);
            });
            EXPECT_NE(achado, nossos.end()) << p["caminho"].dump() << " " << item.dump();
            if (achado != nossos.end()) nossos.erase(achado);
        }
    }
}

struct Veredito {
    const char* arquivo;
    Situacao situacao;
    bool senha;
    bool ost;
    FormatoPst formato;
    uint8_t cripto;
};

// The store flags and the first verdict of files whose state we know.
TEST(CorpusVeredito, FlagsEVeredito) {
    const Veredito casos[] = {
        {"aspose-net__Outlook_1.pst", Situacao::Integro, false, false, FormatoPst::Unicode, 1},
        {"aspose-net__passwordprotectedPST.pst", Situacao::Integro, true, false, FormatoPst::Unicode, 1},
        {"pst2john__97_outlook_pass12345.pst", Situacao::Integro, true, false, FormatoPst::Ansi, 1},
        {"pst2john__2003_high-encryption_quickquick.pst", Situacao::Integro, true, false, FormatoPst::Unicode, 2},
        {"aspose-net__SampleOstFile.ost", Situacao::Integro, false, true, FormatoPst::Unicode, 1},
        {"pstextractor__pstextractortestpdf@outlook.com.ost", Situacao::Integro, false, true, FormatoPst::Unicode4k, 0},
        {"hughbe__Outlook98Backup.pst", Situacao::Integro, false, false, FormatoPst::Ansi, 1},
        // Header CRC wrong and a damaged B-tree page: the scans give the store back.
        {"aspose-net__AddingBulkMessagesWithImprovedPerformance.pst", Situacao::Reparavel, false, false,
         FormatoPst::Unicode, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.arquivo);
        const auto bytes = teste::ler_arquivo(fs::path(QUORIX_CORPUS) / "pst" / c.arquivo);
        const auto leitor = abrir_pst(bytes);
        ASSERT_TRUE(leitor.has_value());
        EXPECT_EQ(leitor->situacao, c.situacao);
        EXPECT_EQ(leitor->senha, c.senha);
        EXPECT_EQ(leitor->ost, c.ost);
        EXPECT_EQ(leitor->formato, c.formato);
        EXPECT_EQ(leitor->cripto, c.cripto);
        EXPECT_FALSE(leitor->nomes_ilegiveis);
        ASSERT_TRUE(leitor->nid_ipm.has_value());
        EXPECT_NE(pasta_por_nid(*leitor->nid_ipm, leitor->raiz), nullptr);
        if (c.situacao == Situacao::Integro) {
            EXPECT_FALSE(leitor->saude.varredura);
            EXPECT_EQ(leitor->contagem.mensagens_sem_pasta, 0u);
            EXPECT_EQ(leitor->contagem.pastas_achadas + leitor->contagem.mensagens_achadas, 0u);
        } else {
            EXPECT_FALSE(leitor->cabecalho_valido);
            EXPECT_GT(leitor->contagem.mensagens, 0u);
        }
    }
}

// A copy of a sound file, damaged in two places: a byte of one message's heap
// header that no reader looks at (its CRC fails), and the signature of the
// Inbox contents table (its messages are then found by their parent links).
TEST(CorpusDanificado, MensagemMarcadaETabelaPerdida) {
    auto bytes = teste::ler_arquivo(fs::path(QUORIX_CORPUS) / "pst" / "aspose-net__Outlook_1.pst");
    constexpr uint32_t INBOX = 0x8082;
    constexpr uint32_t ALVO = 0x200144;
    std::vector<uint32_t> mensagens_da_inbox;
    {
        const auto sadio = abrir_pst(bytes);
        ASSERT_TRUE(sadio.has_value());
        mensagens_da_inbox = pasta_por_nid(INBOX, sadio->raiz)->mensagens;
        const uint64_t ib_alvo = sadio->ndb.bloco(sadio->ndb.no(ALVO)->bidData)->ib;
        const uint64_t ib_tabela = sadio->ndb.bloco(sadio->ndb.no((INBOX & ~0x1Fu) | NID_TIPO_CONTEUDO)->bidData)->ib;
        bytes[ib_alvo + 9] ^= std::byte{0x5A};
        bytes[ib_tabela + 2] ^= std::byte{0xFF};
    }
    const auto leitor = abrir_pst(bytes);
    ASSERT_TRUE(leitor.has_value());
    EXPECT_EQ(leitor->situacao, Situacao::Reparavel);
    EXPECT_EQ(leitor->contagem.mensagens_achadas, mensagens_da_inbox.size());
    const PastaLida* inbox = pasta_por_nid(INBOX, leitor->raiz);
    ASSERT_NE(inbox, nullptr);
    auto achadas = inbox->mensagens;
    std::sort(achadas.begin(), achadas.end());
    std::sort(mensagens_da_inbox.begin(), mensagens_da_inbox.end());
    EXPECT_EQ(achadas, mensagens_da_inbox);
    for (uint32_t nid : achadas) {
        const auto m = ler_mensagem_por_nid(*leitor, nid);
        ASSERT_TRUE(m.has_value());
        EXPECT_EQ(m->danificada, nid == ALVO) << std::hex << nid;
    }
}

// The same Inbox contents table lost, and one of its messages taken out of the
// NBT leaf that held it, the page's CRC made right again so that nothing else
// shows: only the folder's own count can tell that a message went, and the
// verdict no longer promises it.
TEST(CorpusDanificado, TabelaPerdidaComUmaMensagemContaPelaPasta) {
    auto bytes = teste::ler_arquivo(fs::path(QUORIX_CORPUS) / "pst" / "aspose-net__Outlook_1.pst");
    constexpr uint32_t INBOX = 0x8082;
    constexpr uint32_t ALVO = 0x200144;
    size_t na_inbox = 0;
    uint64_t ib_tabela = 0;
    uint64_t ib_folha = 0;
    uint64_t ib_entrada = 0;
    {
        const auto sadio = abrir_pst(bytes);
        ASSERT_TRUE(sadio.has_value());
        ASSERT_EQ(sadio->formato, FormatoPst::Unicode);
        na_inbox = pasta_por_nid(INBOX, sadio->raiz)->mensagens.size();
        ib_tabela = sadio->ndb.bloco(sadio->ndb.no(nid_com_tipo(INBOX, NID_TIPO_CONTEUDO))->bidData)->ib;
        for (uint64_t ib = 0; ib + 512 <= bytes.size() && ib_entrada == 0; ib += 512) {
            const auto pagina = ler_pagina_bt(sadio->ndb, ib, PTYPE_NBT);
            if (!pagina || pagina->nivel != 0) continue;
            for (size_t e = 0; e + 32 <= pagina->entradas.size(); e += 32) {
                if (bin::de_bytes<uint64_t>(pagina->entradas.subspan(e, 8)) != ALVO) continue;
                ib_folha = ib;
                ib_entrada = static_cast<uint64_t>(pagina->entradas.data() - sadio->ndb.dados.data()) + e;
            }
        }
    }
    ASSERT_NE(ib_entrada, 0u);
    const auto escrever = [&bytes](uint64_t pos, uint32_t valor) {
        std::vector<std::byte> v;
        bin::acrescentar<uint32_t>(v, valor);
        std::copy(v.begin(), v.end(), bytes.begin() + static_cast<std::ptrdiff_t>(pos));
    };
    bytes[ib_tabela + 2] ^= std::byte{0xFF};
    // The entry now names a node of a type no folder walk looks at; the page's
    // CRC (at 500, over its first 496 bytes) is made to match again.
    escrever(ib_entrada, nid_com_tipo(ALVO, NID_TIPO_LTP));
    escrever(ib_folha + 500, crc_pst(std::span<const std::byte>(bytes).subspan(ib_folha, 496)));

    const auto leitor = abrir_pst(bytes);
    ASSERT_TRUE(leitor.has_value());
    EXPECT_EQ(leitor->ndb.saude.paginas_ruins, 0u);
    EXPECT_EQ(leitor->ndb.no(ALVO), nullptr);
    EXPECT_EQ(pasta_por_nid(INBOX, leitor->raiz)->mensagens.size(), na_inbox - 1);
    EXPECT_EQ(leitor->contagem.mensagens_perdidas, 1u);
    EXPECT_EQ(leitor->situacao, Situacao::Parcial);
}

std::vector<std::string> arquivos_do_corpus() {
    std::vector<std::string> nomes;
    for (const auto& e : fs::directory_iterator(fs::path(QUORIX_CORPUS) / "pst")) {
        nomes.push_back(e.path().filename().string());
    }
    std::sort(nomes.begin(), nomes.end());
    return nomes;
}

std::string nome_do_teste(const ::testing::TestParamInfo<std::string>& info) {
    std::string n = fs::path(info.param).stem().string();
    for (auto& c : n) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return n;
}

INSTANTIATE_TEST_SUITE_P(Pst, Corpus, ::testing::ValuesIn(arquivos_do_corpus()), nome_do_teste);

}  // namespace
}  // namespace correio::pst
