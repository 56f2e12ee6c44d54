// Messages with recipients, attachments and an attached message, read whole
// and read after one part of them was damaged.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "correio/bin/escritor.hpp"
#include "correio/pst/leitor.hpp"
#include "correio/pst/ltp/pc.hpp"
#include "correio/pst/ltp/tc.hpp"
#include "correio/pst/mensagem.hpp"
#include "comum/arquivos.hpp"
#include "comum/montador.hpp"

namespace correio::pst {
namespace {

using teste::le;
using teste::Loja;
using teste::Vetor;

constexpr uint32_t INBOX = 0x8042;
constexpr uint32_t MSG = 0x200024;
constexpr uint32_t OUTRA = 0x200044;
constexpr uint32_t ANEXO_BIN = 0x8025;
constexpr uint32_t ANEXO_OBJ = 0x8045;
constexpr uint32_t ANEXO_MSG = 0x8065;
constexpr uint32_t OBJETO = 0x8A61;
constexpr uint32_t DADOS_BIN = 0x8C61;
constexpr uint32_t EMBUTIDA = 0x8B61;
constexpr uint64_t BID_AUSENTE = 0x7FFF0;

// One way to damage the message, or none.
enum class Dano {
    Nenhum,
    BlocoDoAnexoFalta,      // one block of an attachment's data is missing
    LinhaSemSubno,          // the attachment table lists a subnode the message lacks
    EmbutidaIlegivel,       // the attached message's heap is unreadable
    DestinatariosComFalta,  // the recipients' row matrix lost its middle block
    DestinatariosRepetidos,  // the recipients' row matrix names its first block again in the middle
    HeapComCrcRuim,         // the message's own block fails its CRC
    TabelaComCrcRuim,       // the recipient table's heap block fails its CRC
    BlocoDosDadosBinFalta,  // one block of a binary attachment's data is missing
    DadosBinSemSubno,       // a binary attachment's data names a subnode that is not there
    // A block fails its CRC, its bytes still readable:
    DadosDoAnexoComCrcRuim,  // the second block of an attachment's data
    DadosBinComCrcRuim,      // the second block of a binary attachment's data
    AnexoComCrcRuim,         // an attachment's property context
    EmbutidaComCrcRuim,      // the attached message's property context
    SubnosComCrcRuim,        // the message's subnode block (a padding byte)
    // Not damage to the reader: a binary attachment's data property twice,
    // first with bytes of the heap, then with the data in its subnode.
    DadosBinRepetidos,
};

Vetor texto(std::string_view t) { return teste::bytes_de(t); }

Vetor objeto(uint32_t nid, uint32_t tamanho) {
    Vetor v = le<uint32_t>(nid);
    bin::acrescentar<uint32_t>(v, tamanho);
    return v;
}

struct Montada {
    teste::PstGerado gerado;
    uint64_t bid_mensagem = 0;
    uint64_t bid_destinatarios = 0;
};

// Flips a byte of a block without touching its trailer: the bytes read, the CRC fails.
void estragar(Montada& m, uint64_t bid, uint64_t pos) { m.gerado.bytes[m.gerado.ib_por_bid.at(bid) + pos] ^= std::byte{0x55}; }

Montada montar(Dano dano) {
    Loja l;
    l.caixa("Caixa", 0x8022);
    l.pasta(NID_RAIZ, std::nullopt, NID_RAIZ, {0x8022}, {});
    l.pasta(0x8022, "IPM_SUBTREE", NID_RAIZ, {INBOX}, {});
    l.pasta(INBOX, "Inbox", 0x8022, {}, {MSG, OUTRA});
    auto& g = l.g;

    // Recipients: three rows, or six rows over three blocks of a subnode.
    uint64_t bid_destinatarios;
    uint64_t sub_destinatarios = 0;
    if (dano == Dano::DestinatariosComFalta || dano == Dano::DestinatariosRepetidos) {
        auto t = teste::tabela_de_destinatarios({"a", "b", "c", "d", "e", "f"});
        const Vetor m = t.matriz();
        const size_t bloco = 2 * t.tamanho_linha;
        const uint64_t b1 = g.bloco(Vetor(m.begin(), m.begin() + bloco));
        const uint64_t b3 = g.bloco(Vetor(m.begin() + 2 * bloco, m.end()));
        const uint64_t x = g.xblock({b1, dano == Dano::DestinatariosComFalta ? BID_AUSENTE : b1, b3});
        t.subno_linhas = 0x9F;
        t.posicoes = {0, 1, 3, 4, 5};  // row 2 was deleted; row 3 lies in the lost block
        bid_destinatarios = g.bloco(t.bloco());
        sub_destinatarios = g.slblock({{0x9F, x, 0}});
    } else {
        bid_destinatarios = g.bloco(teste::tabela_de_destinatarios({"Ana", "Bia", "Caio"}).bloco());
    }

    std::vector<uint32_t> linhas_anexos = {ANEXO_BIN, ANEXO_OBJ, ANEXO_MSG};
    if (dano == Dano::LinhaSemSubno) linhas_anexos.insert(linhas_anexos.begin() + 1, 0x8085);
    const uint64_t bid_tabela_anexos = g.bloco(teste::tabela_de_ids(linhas_anexos));

    // The binary data lies in a subnode of the attachment, as large data does.
    const uint64_t d1 = g.bloco(texto("da"));
    const uint64_t d2 = g.bloco(texto("dos"));
    const uint64_t arvore_bin = g.xblock({d1, dano == Dano::BlocoDosDadosBinFalta ? BID_AUSENTE : d2});
    const uint64_t sub_bin =
        g.slblock({{dano == Dano::DadosBinSemSubno ? DADOS_BIN + 0x20 : DADOS_BIN, arvore_bin, 0}});
    std::vector<teste::Prop> props_bin = {{0x3705, PT_LONG, le<uint32_t>(1)},
                                          {0x3701, PT_BINARY, {}, DADOS_BIN},
                                          {0x3704, PT_UNICODE, teste::utf16("a.txt")}};
    if (dano == Dano::DadosBinRepetidos) props_bin.insert(props_bin.begin() + 1, {0x3701, PT_BINARY, texto("ab")});
    const uint64_t bid_bin = g.bloco(teste::pc(props_bin));

    const uint64_t p1 = g.bloco(texto("primeira parte "));
    const uint64_t p2 = g.bloco(texto("segunda parte"));
    const uint64_t arvore = g.xblock({p1, dano == Dano::BlocoDoAnexoFalta ? BID_AUSENTE : p2});
    const uint64_t sub_obj = g.slblock({{OBJETO, arvore, 0}});
    const uint64_t bid_obj = g.bloco(teste::pc({{0x3705, PT_LONG, le<uint32_t>(6)},
                                                {0x3701, PT_OBJECT, objeto(OBJETO, 28)}}));

    Vetor embutida = teste::pc({{0x0037, PT_UNICODE, teste::utf16("dentro")}});
    if (dano == Dano::EmbutidaIlegivel) embutida[2] = std::byte{0};
    const uint64_t bid_embutida = g.bloco(embutida);
    const uint64_t sub_msg = g.slblock({{EMBUTIDA, bid_embutida, 0}});
    const uint64_t bid_msg = g.bloco(teste::pc({{0x3705, PT_SHORT, le<uint16_t>(5)},
                                                {0x3701, PT_OBJECT, objeto(EMBUTIDA, 0)}}));

    const uint64_t subnos = g.slblock({{NID_TABELA_DESTINATARIOS, bid_destinatarios, sub_destinatarios},
                                       {NID_TABELA_ANEXOS, bid_tabela_anexos, 0},
                                       {ANEXO_BIN, bid_bin, sub_bin},
                                       {ANEXO_OBJ, bid_obj, sub_obj},
                                       {ANEXO_MSG, bid_msg, sub_msg}});
    Montada m;
    m.bid_destinatarios = bid_destinatarios;
    m.bid_mensagem = l.mensagem(MSG, INBOX, "com tudo", subnos);
    l.mensagem(OUTRA, INBOX, "outra");
    m.gerado = g.gerar();
    // Byte 9 is a fill level of a heap header, which no reader looks at.
    if (dano == Dano::HeapComCrcRuim) estragar(m, m.bid_mensagem, 9);
    if (dano == Dano::TabelaComCrcRuim) estragar(m, m.bid_destinatarios, 9);
    if (dano == Dano::DadosDoAnexoComCrcRuim) estragar(m, p2, 0);
    if (dano == Dano::DadosBinComCrcRuim) estragar(m, d2, 0);
    if (dano == Dano::AnexoComCrcRuim) estragar(m, bid_bin, 9);
    if (dano == Dano::EmbutidaComCrcRuim) estragar(m, bid_embutida, 9);
    if (dano == Dano::SubnosComCrcRuim) estragar(m, subnos, 5);
    return m;
}

std::string como_texto(const std::vector<std::byte>& v) {
    return std::string(reinterpret_cast<const char*>(v.data()), v.size());
}

bool iguais(const ListaPropriedades& a, const ListaPropriedades& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Propriedade& x, const Propriedade& y) {
        return x.nome == y.nome && x.tipo == y.tipo && x.valor == y.valor;
    });
}

EstadoMensagem conferir(const LeitorPst& leitor, uint32_t nid) {
    const EntradaNo* no = leitor.ndb.no(nid);
    return conferir_mensagem_pst(leitor, nid, no->bidData, no->bidSub);
}

TEST(LerMensagem, MensagemInteira) {
    const auto m = montar(Dano::Nenhum);
    const auto leitor = abrir_pst(m.gerado.vista());
    ASSERT_TRUE(leitor.has_value());
    EXPECT_EQ(leitor->situacao, Situacao::Integro);
    EXPECT_EQ(conferir(*leitor, MSG), EstadoMensagem::Inteira);
    const auto msg = ler_mensagem_por_nid(*leitor, MSG);
    ASSERT_TRUE(msg.has_value());
    EXPECT_FALSE(msg->danificada);
    EXPECT_EQ(msg->nid, MSG);
    EXPECT_EQ(assunto_da_mensagem(msg->propriedades), "com tudo");
    ASSERT_EQ(msg->destinatarios.size(), 3u);
    EXPECT_EQ(propriedade_para_texto(*primeira_propriedade(msg->destinatarios[1], 0x3001)), "Bia");

    ASSERT_EQ(msg->anexos.size(), 3u);
    const auto* bin = primeira_propriedade(msg->anexos[0].propriedades, PR_ATTACH_DATA_OBJ);
    ASSERT_NE(bin, nullptr);
    EXPECT_EQ(bin->tipo, PT_BINARY);
    EXPECT_EQ(como_texto(bin->valor), "dados");

    const auto* obj = primeira_propriedade(msg->anexos[1].propriedades, PR_ATTACH_DATA_OBJ);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->tipo, PT_OBJECT);
    EXPECT_EQ(como_texto(obj->valor), "primeira parte segunda parte");

    const auto& anexo_msg = msg->anexos[2];
    ASSERT_TRUE(anexo_msg.embutida);
    EXPECT_EQ(assunto_da_mensagem(anexo_msg.embutida->propriedades), "dentro");
    EXPECT_EQ(anexo_msg.embutida->nid, EMBUTIDA);
    EXPECT_EQ(primeira_propriedade(anexo_msg.propriedades, PR_ATTACH_DATA_OBJ), nullptr);

    // A copy of an attachment owns its own attached message.
    const AnexoPst copia = anexo_msg;
    ASSERT_TRUE(copia.embutida);
    EXPECT_NE(copia.embutida.get(), anexo_msg.embutida.get());

    // Read as if nested 8 deep: the attached message is an ordinary attachment.
    const EntradaNo* no = leitor->ndb.no(MSG);
    const auto funda = ler_mensagem_pst(*leitor, MSG, no->bidData, no->bidSub, 8);
    ASSERT_TRUE(funda.has_value());
    EXPECT_FALSE(funda->anexos[2].embutida);
    const auto* dados = primeira_propriedade(funda->anexos[2].propriedades, PR_ATTACH_DATA_OBJ);
    ASSERT_NE(dados, nullptr);
    EXPECT_EQ(dados->tipo, PT_OBJECT);
}

// Each damage marks the message and leaves the other message whole.
TEST(LerMensagem, DanoMarcaAMensagemEPoupaAsOutras) {
    struct Caso {
        Dano dano;
        size_t anexos;
        size_t destinatarios;
    };
    const Caso casos[] = {
        {Dano::BlocoDoAnexoFalta, 3, 3},
        {Dano::LinhaSemSubno, 3, 3},
        {Dano::EmbutidaIlegivel, 3, 3},
        {Dano::DestinatariosComFalta, 3, 4},
        {Dano::HeapComCrcRuim, 3, 3},
        {Dano::TabelaComCrcRuim, 3, 3},
        {Dano::DadosDoAnexoComCrcRuim, 3, 3},
        {Dano::BlocoDosDadosBinFalta, 3, 3},
        {Dano::DadosBinSemSubno, 3, 3},
        {Dano::DadosBinComCrcRuim, 3, 3},
        {Dano::AnexoComCrcRuim, 3, 3},
        {Dano::EmbutidaComCrcRuim, 3, 3},
        {Dano::SubnosComCrcRuim, 3, 3},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(static_cast<int>(c.dano));
        const auto m = montar(c.dano);
        const auto leitor = abrir_pst(m.gerado.vista());
        ASSERT_TRUE(leitor.has_value());
        const auto msg = ler_mensagem_por_nid(*leitor, MSG);
        ASSERT_TRUE(msg.has_value());
        EXPECT_TRUE(msg->danificada);
        // The diagnosis's cheaper check says the same of both messages.
        EXPECT_EQ(conferir(*leitor, MSG), EstadoMensagem::Danificada);
        EXPECT_EQ(conferir(*leitor, OUTRA), EstadoMensagem::Inteira);
        EXPECT_EQ(msg->anexos.size(), c.anexos);
        EXPECT_EQ(msg->destinatarios.size(), c.destinatarios);
        EXPECT_EQ(assunto_da_mensagem(msg->propriedades), "com tudo");
        const auto outra = ler_mensagem_por_nid(*leitor, OUTRA);
        ASSERT_TRUE(outra.has_value());
        EXPECT_FALSE(outra->danificada);
    }
}

// Blocks that failed their check still give their bytes.
TEST(LerMensagem, DadosComCrcRuimSaoMantidos) {
    const auto m = montar(Dano::DadosDoAnexoComCrcRuim);
    const auto leitor = abrir_pst(m.gerado.vista());
    const auto msg = ler_mensagem_por_nid(*leitor, MSG);
    ASSERT_TRUE(msg.has_value());
    const auto* obj = primeira_propriedade(msg->anexos[1].propriedades, PR_ATTACH_DATA_OBJ);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(como_texto(obj->valor), "primeira parte &egunda parte");
    ASSERT_TRUE(msg->anexos[2].embutida);
    EXPECT_FALSE(msg->anexos[2].embutida->danificada);

    const auto embutida = montar(Dano::EmbutidaComCrcRuim);
    const auto outro = abrir_pst(embutida.gerado.vista());
    const auto com_embutida = ler_mensagem_por_nid(*outro, MSG);
    ASSERT_TRUE(com_embutida->anexos[2].embutida);
    EXPECT_TRUE(com_embutida->anexos[2].embutida->danificada);
    EXPECT_EQ(assunto_da_mensagem(com_embutida->anexos[2].embutida->propriedades), "dentro");
}

TEST(LerMensagem, DadosCurtosDoAnexoVoltamMarcados) {
    const auto m = montar(Dano::BlocoDoAnexoFalta);
    const auto leitor = abrir_pst(m.gerado.vista());
    const auto msg = ler_mensagem_por_nid(*leitor, MSG);
    const auto* obj = primeira_propriedade(msg->anexos[1].propriedades, PR_ATTACH_DATA_OBJ);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(como_texto(obj->valor), "primeira parte ");
    EXPECT_TRUE(msg->danificada);
}

// A message read for listing against the same message read whole: the same
// damage, properties and recipients; attachments without their data but with
// its size; attached messages alike, all the way down.
void conferir_sem_dados(const MensagemPst& lista, const MensagemPst& inteira) {
    EXPECT_EQ(lista.danificada, inteira.danificada);
    EXPECT_TRUE(iguais(lista.propriedades, inteira.propriedades));
    ASSERT_EQ(lista.destinatarios.size(), inteira.destinatarios.size());
    for (size_t i = 0; i < lista.destinatarios.size(); ++i) {
        EXPECT_TRUE(iguais(lista.destinatarios[i], inteira.destinatarios[i])) << i;
    }
    ASSERT_EQ(lista.anexos.size(), inteira.anexos.size());
    for (size_t i = 0; i < lista.anexos.size(); ++i) {
        SCOPED_TRACE(i);
        const AnexoPst& a = lista.anexos[i];
        const AnexoPst& b = inteira.anexos[i];
        EXPECT_EQ(primeira_propriedade(a.propriedades, PR_ATTACH_DATA_OBJ), nullptr);
        EXPECT_EQ(a.tamanho_dados, b.tamanho_dados);
        if (const auto* dados = primeira_propriedade(b.propriedades, PR_ATTACH_DATA_OBJ)) {
            EXPECT_EQ(b.tamanho_dados, dados->valor.size());
        }
        ListaPropriedades sem_dados = b.propriedades;
        std::erase_if(sem_dados, [](const Propriedade& p) { return p.nome.e_id(PR_ATTACH_DATA_OBJ); });
        EXPECT_TRUE(iguais(a.propriedades, sem_dados));
        ASSERT_EQ(a.embutida != nullptr, b.embutida != nullptr);
        if (a.embutida) conferir_sem_dados(*a.embutida, *b.embutida);
    }
}

std::optional<MensagemPst> ler_sem_dados(const LeitorPst& leitor, uint32_t nid) {
    const EntradaNo* no = leitor.ndb.no(nid);
    if (no == nullptr) return std::nullopt;
    return ler_mensagem_sem_dados_pst(leitor, nid, no->bidData, no->bidSub);
}

// A message read with its whole attachment data left in the file against the
// same message read whole: once the data left there is passed in, everything
// is the same, order of properties and damage included; only data found whole
// was left behind.
void conferir_adiada(MensagemPst adiada, const MensagemPst& inteira) {
    EXPECT_EQ(adiada.danificada, inteira.danificada);
    ASSERT_EQ(adiada.anexos.size(), inteira.anexos.size());
    for (size_t i = 0; i < adiada.anexos.size(); ++i) {
        SCOPED_TRACE(i);
        AnexoPst& a = adiada.anexos[i];
        const AnexoPst& b = inteira.anexos[i];
        EXPECT_EQ(a.tamanho_dados, b.tamanho_dados);
        if (a.adiados) {
            struct Juntar final : ReceptorDeFolhas {
                std::vector<std::byte> bytes;
                void folha(std::span<const std::byte> d) override { bytes.insert(bytes.end(), d.begin(), d.end()); }
            } juntar;
            passar_dados_adiados(*a.adiados, juntar);
            auto dados = std::find_if(a.propriedades.begin(), a.propriedades.end(),
                                       [](const Propriedade& p) { return p.nome.e_id(PR_ATTACH_DATA_BIN); });
            ASSERT_NE(dados, a.propriedades.end());
            EXPECT_TRUE(dados->valor.empty());
            dados->valor = std::move(juntar.bytes);
        }
        EXPECT_TRUE(iguais(a.propriedades, b.propriedades));
        ASSERT_EQ(a.embutida != nullptr, b.embutida != nullptr);
        if (a.embutida) conferir_adiada(std::move(*a.embutida), *b.embutida);
    }
    adiada.anexos.clear();
    EXPECT_TRUE(iguais(adiada.propriedades, inteira.propriedades));
}

// Read for listing, the message is marked exactly as a whole read marks it,
// whatever part was damaged; read for export, it gives the same message.
TEST(LerMensagem, SemDadosDizOMesmoQueALeituraInteira) {
    for (int d = static_cast<int>(Dano::Nenhum); d <= static_cast<int>(Dano::DadosBinRepetidos); ++d) {
        SCOPED_TRACE(d);
        const auto m = montar(static_cast<Dano>(d));
        const auto leitor = abrir_pst(m.gerado.vista());
        ASSERT_TRUE(leitor.has_value());
        const auto inteira = ler_mensagem_por_nid(*leitor, MSG);
        const auto lista = ler_sem_dados(*leitor, MSG);
        ASSERT_EQ(lista.has_value(), inteira.has_value());
        if (!lista) continue;
        conferir_sem_dados(*lista, *inteira);
        // No data read with the message: whatever is found whole stays in the file.
        auto adiada = ler_mensagem_adiando_dados(*leitor, MSG, 0);
        ASSERT_TRUE(adiada.has_value());
        // Only the binary data in a subnode is left behind, only when whole,
        // and only when it is the value a writer takes, the first of its id.
        const bool bin_inteiro = static_cast<Dano>(d) != Dano::BlocoDosDadosBinFalta &&
                                 static_cast<Dano>(d) != Dano::DadosBinSemSubno &&
                                 static_cast<Dano>(d) != Dano::DadosBinComCrcRuim &&
                                 static_cast<Dano>(d) != Dano::DadosBinRepetidos;
        if (!adiada->anexos.empty()) {
            EXPECT_EQ(adiada->anexos[0].adiados.has_value(), bin_inteiro);
        }
        conferir_adiada(std::move(*adiada), *inteira);
        if (static_cast<Dano>(d) == Dano::Nenhum) {
            EXPECT_EQ(lista->anexos[0].tamanho_dados, 5u);   // "dados"
            EXPECT_EQ(lista->anexos[1].tamanho_dados, 28u);  // "primeira parte segunda parte"
            // Whole data is read with the message while it fits in the limit.
            for (const uint64_t limite : {4u, 5u}) {
                auto com_limite = ler_mensagem_adiando_dados(*leitor, MSG, limite);
                ASSERT_TRUE(com_limite.has_value());
                EXPECT_EQ(com_limite->anexos[0].adiados.has_value(), limite < 5) << limite;
                conferir_adiada(std::move(*com_limite), *inteira);
            }
        }
    }
}

// The same over every message of every store of the corpus, whose attachment
// data comes in every size, method and block layout.
TEST(LerMensagem, SemDadosDizOMesmoNoCorpus) {
    uint64_t grandes = 0;
    uint64_t adiados = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(QUORIX_CORPUS) / "pst")) {
        SCOPED_TRACE(e.path().filename().string());
        const auto bytes = correio::teste::ler_arquivo(e.path());
        const auto leitor = abrir_pst(bytes);
        if (!leitor) continue;
        std::vector<uint32_t> nids;
        percorrer_pastas(leitor->raiz, nids);
        for (uint32_t nid : nids) {
            SCOPED_TRACE(nid);
            const auto inteira = ler_mensagem_por_nid(*leitor, nid);
            const auto lista = ler_sem_dados(*leitor, nid);
            ASSERT_EQ(lista.has_value(), inteira.has_value());
            if (!lista) continue;
            conferir_sem_dados(*lista, *inteira);
            auto adiada = ler_mensagem_adiando_dados(*leitor, nid, 0);
            ASSERT_TRUE(adiada.has_value());
            for (const AnexoPst& a : adiada->anexos) adiados += a.adiados.has_value();
            conferir_adiada(std::move(*adiada), *inteira);
            for (const AnexoPst& a : lista->anexos) grandes += a.tamanho_dados > 64 * 1024;
        }
    }
    // Data this large lies in a subnode over many blocks.
    EXPECT_GT(grandes, 0u);
    EXPECT_GT(adiados, 0u);
}

// A lost or repeated block of the row matrix must not shift the rows after it.
TEST(LerMensagem, LinhasDepoisDeUmBlocoPerdidoMantemAPosicao) {
    for (const Dano dano : {Dano::DestinatariosComFalta, Dano::DestinatariosRepetidos}) {
        SCOPED_TRACE(static_cast<int>(dano));
        const auto m = montar(dano);
        const auto leitor = abrir_pst(m.gerado.vista());
        const auto msg = ler_mensagem_por_nid(*leitor, MSG);
        ASSERT_TRUE(msg.has_value());
        std::vector<std::string> nomes;
        for (const auto& d : msg->destinatarios) {
            nomes.push_back(*propriedade_para_texto(*primeira_propriedade(d, 0x3001)));
        }
        EXPECT_EQ(nomes, (std::vector<std::string>{"a", "b", "e", "f"}));
        EXPECT_TRUE(msg->danificada);
    }
}

// Values or attachments that all point at one subnode are read once; the
// repeats are damage, so a damaged node cannot multiply the memory it takes.
TEST(LerMensagem, SubnoRepetidoELidoUmaVez) {
    Loja l;
    l.caixa("Caixa", 0x8022);
    l.pasta(NID_RAIZ, std::nullopt, NID_RAIZ, {0x8022}, {});
    l.pasta(0x8022, "IPM_SUBTREE", NID_RAIZ, {}, {MSG});
    const uint64_t corpo = l.g.bloco(texto("corpo"));
    const uint64_t anexo = l.g.bloco(teste::pc({{0x3705, PT_LONG, le<uint32_t>(1)}, {0x3701, PT_BINARY, texto("x")}}));
    const uint64_t tabela = l.g.bloco(teste::tabela_de_ids({ANEXO_BIN, ANEXO_OBJ}));
    const uint64_t subnos = l.g.slblock({{0x9F, corpo, 0},
                                         {NID_TABELA_ANEXOS, tabela, 0},
                                         {ANEXO_BIN, anexo, 0},
                                         {ANEXO_OBJ, anexo, 0}});  // two attachments, one heap
    l.g.no_com_dados(MSG,
                     teste::pc({{0x0037, PT_UNICODE, teste::utf16("repete")},
                                {0x1000, PT_BINARY, {}, 0x9F},
                                {0x1001, PT_BINARY, {}, 0x9F}}),
                     0x8022, subnos);
    const auto gerado = l.g.gerar();
    const auto leitor = abrir_pst(gerado.vista());
    ASSERT_TRUE(leitor.has_value());
    const auto msg = ler_mensagem_por_nid(*leitor, MSG);
    ASSERT_TRUE(msg.has_value());
    EXPECT_TRUE(msg->danificada);
    ASSERT_NE(primeira_propriedade(msg->propriedades, 0x1000), nullptr);
    EXPECT_EQ(como_texto(primeira_propriedade(msg->propriedades, 0x1000)->valor), "corpo");
    EXPECT_EQ(primeira_propriedade(msg->propriedades, 0x1001), nullptr);
    EXPECT_EQ(msg->anexos.size(), 1u);
}

// A property value kept in a subnode that lost one of its three blocks comes
// back with the other two, and the message is marked.
TEST(LerMensagem, ValorCurtoContaComoDano) {
    Loja l;
    l.caixa("Caixa", 0x8022);
    l.pasta(NID_RAIZ, std::nullopt, NID_RAIZ, {0x8022}, {});
    l.pasta(0x8022, "IPM_SUBTREE", NID_RAIZ, {}, {MSG});
    const uint64_t arvore = l.g.xblock({l.g.bloco(texto("um ")), BID_AUSENTE, l.g.bloco(texto("tres"))});
    const uint64_t subnos = l.g.slblock({{0x9F, arvore, 0}});
    l.g.no_com_dados(MSG, teste::pc({{0x0037, PT_UNICODE, teste::utf16("curto")}, {0x1000, PT_BINARY, {}, 0x9F}}),
                     0x8022, subnos);
    const auto gerado = l.g.gerar();
    const auto leitor = abrir_pst(gerado.vista());
    ASSERT_TRUE(leitor.has_value());
    const auto msg = ler_mensagem_por_nid(*leitor, MSG);
    ASSERT_TRUE(msg.has_value());
    EXPECT_TRUE(msg->danificada);
    const Propriedade* corpo = primeira_propriedade(msg->propriedades, 0x1000);
    ASSERT_NE(corpo, nullptr);
    EXPECT_EQ(como_texto(corpo->valor), "um tres");
    const auto no = ler_propriedades_no(leitor->ndb, leitor->nomes, MSG);
    ASSERT_TRUE(no.has_value());
    EXPECT_FALSE(no->integro);
}

// A chain of ten attached messages: eight are read as messages, the ninth is an
// ordinary attachment whose data is the bytes of its node.
TEST(LerMensagem, MensagensAnexadasAteOitoNiveis) {
    Loja l;
    l.caixa("Caixa", 0x8022);
    l.pasta(NID_RAIZ, std::nullopt, NID_RAIZ, {0x8022}, {});
    l.pasta(0x8022, "IPM_SUBTREE", NID_RAIZ, {}, {MSG});
    auto& g = l.g;
    uint64_t pc_abaixo = g.bloco(teste::pc({{0x0037, PT_UNICODE, teste::utf16("nivel 10")}}));
    uint64_t sub_abaixo = 0;
    for (int k = 9; k >= 0; --k) {
        const uint64_t tabela = g.bloco(teste::tabela_de_ids({ANEXO_MSG}));
        const uint64_t anexo = g.bloco(teste::pc({{0x3705, PT_LONG, le<uint32_t>(5)},
                                                  {0x3701, PT_OBJECT, objeto(EMBUTIDA, 0)}}));
        const uint64_t sub = g.slblock({{NID_TABELA_ANEXOS, tabela, 0},
                                        {ANEXO_MSG, anexo, 0},
                                        {EMBUTIDA, pc_abaixo, sub_abaixo}});
        if (k == 0) {
            l.mensagem(MSG, 0x8022, "nivel 0", sub);
        } else {
            pc_abaixo = g.bloco(teste::pc({{0x0037, PT_UNICODE, teste::utf16("nivel " + std::to_string(k))}}));
            sub_abaixo = sub;
        }
    }
    const auto gerado = g.gerar();
    const auto leitor = abrir_pst(gerado.vista());
    ASSERT_TRUE(leitor.has_value());
    const auto msg = ler_mensagem_por_nid(*leitor, MSG);
    ASSERT_TRUE(msg.has_value());
    EXPECT_FALSE(msg->danificada);
    const MensagemPst* atual = &*msg;
    int niveis = 0;
    while (!atual->anexos.empty() && atual->anexos[0].embutida) {
        atual = atual->anexos[0].embutida.get();
        ++niveis;
        EXPECT_EQ(assunto_da_mensagem(atual->propriedades), "nivel " + std::to_string(niveis));
    }
    EXPECT_EQ(niveis, 8);
    ASSERT_EQ(atual->anexos.size(), 1u);
    const Propriedade* dados = primeira_propriedade(atual->anexos[0].propriedades, PR_ATTACH_DATA_OBJ);
    ASSERT_NE(dados, nullptr);
    EXPECT_EQ(dados->tipo, PT_OBJECT);
    EXPECT_FALSE(dados->valor.empty());
}

// Attachment data past the bound of one read is left out, and the message is marked.
TEST(LerMensagem, LimiteDeBytesDaMensagem) {
    const auto m = montar(Dano::Nenhum);
    const auto leitor = abrir_pst(m.gerado.vista());
    const EntradaNo* no = leitor->ndb.no(MSG);
    constexpr uint64_t DADOS_DO_OBJETO = 28;  // "primeira parte segunda parte"
    for (const uint64_t limite : {DADOS_DO_OBJETO, DADOS_DO_OBJETO - 1}) {
        SCOPED_TRACE(limite);
        const auto msg = ler_mensagem_pst(*leitor, MSG, no->bidData, no->bidSub, 0, limite);
        ASSERT_TRUE(msg.has_value());
        const bool cabe = limite >= DADOS_DO_OBJETO;
        EXPECT_EQ(msg->danificada, !cabe);
        ASSERT_EQ(msg->anexos.size(), 3u);
        EXPECT_EQ(primeira_propriedade(msg->anexos[1].propriedades, PR_ATTACH_DATA_OBJ) != nullptr, cabe);
    }
}

TEST(LerMensagem, HeapSemAssinaturaNaoDaMensagem) {
    auto m = montar(Dano::Nenhum);
    m.gerado.bytes[m.gerado.ib_por_bid.at(m.bid_mensagem) + 2] = std::byte{0};
    const auto leitor = abrir_pst(m.gerado.vista());
    ASSERT_TRUE(leitor.has_value());
    EXPECT_FALSE(ler_mensagem_por_nid(*leitor, MSG).has_value());
    EXPECT_TRUE(ler_mensagem_por_nid(*leitor, OUTRA).has_value());
}

}  // namespace
}  // namespace correio::pst
