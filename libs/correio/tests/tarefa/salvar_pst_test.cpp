/*
 * Checks saving a PST or OST to PST, MBOX and EML. Small tests fix the helpers for dates, size
 * estimates and part names; the corpus tests then save real stores and compare what comes out with
 * what the source reader can read. For PST output the comparison uses dates and attachment digests
 * collected in Conteudo, for MBOX and EML it uses message counts per folder. Other programs also
 * open the results where they are installed. The last test builds a store of its own, whose user
 * folder is the root.
 */
#include "correio/pst/ltp/tags.hpp"
#include "correio/tarefa/salvar_pst.hpp"

#include <correio/pst/escrita/copia.hpp>
#include <correio/pst/ltp/pastas_do_usuario.hpp>
#include <correio/pst/mensagem.hpp>
#include <correio/tarefa/pastas.hpp>
#include <correio/tarefa/salvar_divisao.hpp>
#include <nucleo/idioma.hpp>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "comum/montador.hpp"
#include "salvar_apoio.hpp"
#include "tarefa/salvar_estrada.hpp"

namespace {

using namespace salvar_teste;
namespace pst = correio::pst;
namespace tarefa = correio::tarefa;

// Writes t as eight bytes, lowest first, so 0x0102 becomes 02 01 followed by six zeros. Passing
// another tipo keeps the eight bytes and changes just the type, which is how a test makes a
// property of the wrong type.
pst::Propriedade systime(uint16_t id, uint64_t t, uint16_t tipo = pst::PT_SYSTIME) {
    pst::Propriedade p;
    p.nome = pst::NomeId{id};
    p.tipo = tipo;
    for (int i = 0; i < 8; ++i) p.valor.push_back(static_cast<std::byte>((t >> (8 * i)) & 0xFF));
    return p;
}

TEST(SalvarPst, DatasEAnos) {
    // Dates count steps of 100 nanoseconds from the start of 1601, so a day is 86,400 times
    // 10,000,000.
    constexpr uint64_t DIA = 864'000'000'000ULL;
    constexpr uint64_t INICIO_2020 = 132'223'104'000'000'000ULL;  // 2020-01-01 00:00 UTC
    EXPECT_EQ(tarefa::ano_da_data(0), 1601u);
    EXPECT_EQ(tarefa::ano_da_data(INICIO_2020), 2020u);
    // One step before the new year still belongs to the old one.
    EXPECT_EQ(tarefa::ano_da_data(INICIO_2020 - 1), 2019u);
    EXPECT_EQ(tarefa::ano_da_data(INICIO_2020 + 59 * DIA), 2020u);  // 29 February
    EXPECT_EQ(tarefa::ano_da_data(116'444'736'000'000'000ULL), 1970u);

    // The first property of each id decides; a wrong type passes to the next id.
    EXPECT_EQ(tarefa::data_de_entrega(std::vector{systime(0x0E06, 5, pst::PT_LONG), systime(0x0039, 7),
                                                  systime(0x0E06, 9)}),
              7u);
    // The order of the ids decides, not the order in the list: 0x0E06 wins although 0x3007 stands
    // first.
    EXPECT_EQ(tarefa::data_de_entrega(std::vector{systime(0x3007, 3), systime(0x0E06, 4)}), 4u);
    EXPECT_EQ(tarefa::data_de_entrega(std::vector<pst::Propriedade>{}), std::nullopt);
    auto curta = systime(0x0E06, 4);
    // Seven bytes are too short for a date, so the property gives none even though its id and type
    // are right.
    curta.valor.resize(7);
    EXPECT_EQ(tarefa::data_de_entrega(std::vector{curta}), std::nullopt);

    pst::MensagemPst mensagem;
    mensagem.propriedades = {systime(0x0E06, 1)};
    mensagem.destinatarios = {{systime(0x3001, 1), systime(0x3001, 1)}};
    pst::AnexoPst anexo;
    anexo.propriedades = {systime(0x3701, 1)};
    // The embedded message is made before the attachment joins its parent, so it has three
    // properties and no attachment of its own.
    anexo.embutida = std::make_unique<pst::MensagemPst>(mensagem);
    mensagem.anexos.push_back(std::move(anexo));
    // Each message costs 2048 and each property here 16. The outer one has four: its own, two of
    // the recipient and one of the attachment. The embedded copy has three, so the sum is 2048 +
    // 64 + 2048 + 48 = 4208.
    EXPECT_EQ(tarefa::estimar_tamanho(mensagem), 2048u + 4 * 16 + 2048 + 3 * 16);
}

TEST(SalvarPst, RotuloDaParte) {
    nucleo::definir_idioma_atual("pt-BR");
    struct Caso {
        tarefa::Divisao::Tipo divisao;
        uint32_t chave;
        std::string esperado;
    };
    // The key is read according to the kind of split: a year, where 0 stands for messages without
    // a date, or the number of the part.
    for (const auto& c : std::vector<Caso>{{tarefa::Divisao::Tipo::Nenhuma, 0, "Caixa (reparado)"},
                                           {tarefa::Divisao::Tipo::Ano, 2019, "Caixa (2019)"},
                                           {tarefa::Divisao::Tipo::Ano, 0, "Caixa (sem data)"},
                                           {tarefa::Divisao::Tipo::Tamanho, 12, "Caixa (parte 12)"}}) {
        EXPECT_EQ(tarefa::rotulo_da_parte(c.divisao, "Caixa", c.chave), c.esperado);
    }
}

// What one output PST holds, read back with the store reader.
struct Conteudo {
    // One entry per message that could be read, empty when it has no date, so the size of the list
    // is also the message count.
    std::vector<std::optional<uint64_t>> datas;
    // A multiset, because the same file attached twice must also come out twice.
    std::multiset<std::string> anexos;  // digests of attachment data
};

// Goes down into embedded messages, so attachments at any depth are counted. An attachment without
// binary data adds no digest.
void juntar_anexos(const pst::MensagemPst& mensagem, std::multiset<std::string>& anexos) {
    for (const auto& anexo : mensagem.anexos) {
        for (const auto& p : anexo.propriedades) {
            if (p.nome.e_id(correio::PR_ATTACH_DATA_BIN) && p.tipo == pst::PT_BINARY) {
                anexos.insert(correio::teste::sha256_hex(p.valor));
                // Stops at the first data property, so one attachment adds at most one digest.
                break;
            }
        }
        if (anexo.embutida) juntar_anexos(*anexo.embutida, anexos);
    }
}

Conteudo ler_mensagens(const pst::LeitorPst& leitor, const std::vector<uint32_t>& nids) {
    Conteudo conteudo;
    for (uint32_t nid : nids) {
        const auto mensagem = pst::ler_mensagem_por_nid(leitor, nid);
        // A message that cannot be read is left out of the source's count, so the save is measured
        // against the readable ones.
        if (!mensagem) continue;
        conteudo.datas.push_back(tarefa::data_de_entrega(mensagem->propriedades));
        juntar_anexos(*mensagem, conteudo.anexos);
    }
    return conteudo;
}

// What the save copies of a source: the messages of the user's folders.
Conteudo conteudo_da_fonte(const pst::LeitorPst& leitor) {
    // The list of messages covers the whole tree, so it is filtered by the folders the save would
    // copy; otherwise messages outside them would look lost.
    const auto salvas = pst::escrita::pastas_a_salvar(leitor);
    std::vector<uint32_t> nids;
    for (const auto& [chave, nid] : pst::escrita::listar_mensagens(leitor.raiz)) {
        if (salvas.contains(chave)) nids.push_back(nid);
    }
    return ler_mensagens(leitor, nids);
}

Conteudo conteudo_da_saida(const fs::path& arquivo) {
    // The bytes are kept in a local while the reader is in use; what is returned holds dates and
    // digests of its own.
    const auto bytes = correio::teste::ler_arquivo(arquivo);
    const auto leitor = pst::abrir_pst(bytes);
    EXPECT_TRUE(leitor.has_value()) << arquivo;
    // The failed check is already recorded, and the empty result keeps the caller's loop going to
    // the other parts.
    if (!leitor) return {};
    EXPECT_EQ(leitor->saude.paginas_ruins, 0u) << arquivo;
    std::vector<uint32_t> nids;
    // No folder filter here, unlike for the source: whatever lies anywhere in the output counts,
    // so a message copied to a wrong place or twice shows up in the totals.
    pst::percorrer_pastas(leitor->raiz, nids);
    return ler_mensagens(*leitor, nids);
}

// The independent readers open the file to the end.
void juizes_abrem(const fs::path& arquivo, const PastaTeste& pasta) {
    // A program that is not installed is passed over, so how much is checked depends on the
    // machine.
    if (programa_existe("pffinfo")) {
        EXPECT_EQ(std::system(("pffinfo " + entre_aspas(arquivo) + " >/dev/null 2>&1").c_str()), 0) << arquivo;
    }
    if (programa_existe("pffexport")) {
        const fs::path alvo = pasta.caminho() / "pffexport";
        EXPECT_EQ(std::system(("pffexport -q -t " + entre_aspas(alvo) + " " + entre_aspas(arquivo) + " >/dev/null 2>&1").c_str()), 0)
            << arquivo;
        // pffexport adds ".export" to the target name it is given. The folder is removed so the
        // next output can use the same name.
        fs::remove_all(alvo.string() + ".export");
    }
    if (programa_existe("readpst")) {
        const fs::path alvo = pasta.caminho() / "readpst";
        // readpst writes into an existing folder, so it is made first.
        fs::create_directories(alvo);
        EXPECT_EQ(std::system(("readpst -j 0 -q -o " + entre_aspas(alvo) + " " + entre_aspas(arquivo) + " >/dev/null 2>&1").c_str()), 0)
            << arquivo;
        fs::remove_all(alvo);
    }
}

// A split rule and the name that shows in the trace when a check fails.
struct Modo {
    const char* nome;
    tarefa::Divisao divisao;
};

// The road of a save to PST with a split rule as the job would hand it over;
// a size in bytes below what the page may ask makes many parts of small files.
tarefa::ResultadoEstrada salvar_em_partes(const Caixa& caixa, const tarefa::Divisao& divisao, nucleo::Diario& diario) {
    // The draft is created inside the output folder, so that folder must exist before it. The
    // Divisao goes in ready-made, past ler_divisao, which would refuse a size this small.
    const fs::path pasta = tarefa::pasta_de_saida(caixa.caminho);
    fs::create_directories(pasta);
    auto rascunho = tarefa::Rascunho::criar(pasta);
    if (!rascunho) return nucleo::falha(std::string("no working folder"));
    const tarefa::AoProgredir nada;
    const auto origem = caixa.origem();
    const tarefa::Estrada estrada{origem, FormatoSaida::Pst, divisao, tarefa::nome_base(caixa.caminho), *rascunho, diario, nada};
    return tarefa::salvar_pst(estrada, *caixa.leitor);
}

// Every corpus PST and OST saved whole, by year and in parts of 0.001 GB: the
// readers open every output, the outputs hold exactly what was saved, year
// parts hold only their year, no part is empty, the list is sorted, and the
// attachments are the source's, byte for byte.
TEST(SalvarPst, CadaPstDoAcervo) {
    nucleo::definir_idioma_atual("pt-BR");
    // The size is 0.001 of 2^30 bytes with the fraction cut, about 1 MB per part.
    const Modo modos[] = {
        {"inteiro", {}},
        {"ano", {tarefa::Divisao::Tipo::Ano, 0}},
        {"0,001", {tarefa::Divisao::Tipo::Tamanho, 1'073'741}},
    };
    for (const auto& entrada : fs::directory_iterator(corpus("pst"))) {
        SCOPED_TRACE(entrada.path().filename().string());
        PastaTeste pasta;
        const fs::path arquivo = pasta.copiar(entrada.path());
        const Caixa caixa{arquivo};
        ASSERT_TRUE(caixa.leitor);
        // Read once per file, since all three modes must bring out the same content.
        const Conteudo fonte = conteudo_da_fonte(*caixa.leitor);
        for (const auto& modo : modos) {
            SCOPED_TRACE(modo.nome);
            nucleo::Diario diario;
            const auto gravado = salvar_em_partes(caixa, modo.divisao, diario);
            ASSERT_TRUE(gravado.ok()) << gravado.erro();
            const auto& destinos = gravado->destinos;
            EXPECT_TRUE(std::is_sorted(destinos.begin(), destinos.end()));
            EXPECT_EQ(gravado->salvas, fonte.datas.size());
            uint64_t contadas = 0;
            std::multiset<std::string> anexos;
            for (const fs::path& destino : destinos) {
                const Conteudo saida = conteudo_da_saida(destino);
                contadas += saida.datas.size();
                // The parts are added up before the comparison: an attachment may land in any
                // part, but the sum must equal the source, with nothing lost or doubled.
                anexos.insert(saida.anexos.begin(), saida.anexos.end());
                // When nothing was saved an output may be empty, so the check applies only if
                // there was something to share out.
                if (gravado->salvas > 0) {
                    EXPECT_FALSE(saida.datas.empty()) << destino;
                }
                if (modo.divisao.tipo == tarefa::Divisao::Tipo::Ano) {
                    const std::string nome = destino.stem().string();
                    // Takes the text between the last '(' and the closing ')'. For "Caixa (2019)"
                    // the '(' is at 6 and the length is 12, so 12 - 6 - 2 = 4 characters from
                    // position 7 give "2019". Searching from the end keeps brackets in the
                    // mailbox's own name out of it.
                    const std::string ano = nome.substr(nome.rfind('(') + 1, nome.size() - nome.rfind('(') - 2);
                    for (const auto& data : saida.datas) {
                        // A message without a date must be in the part labelled "sem data", which
                        // is why the language is set at the start.
                        EXPECT_EQ(data ? std::to_string(tarefa::ano_da_data(*data)) : std::string("sem data"), ano)
                            << destino;
                    }
                }
                juizes_abrem(destino, pasta);
            }
            EXPECT_EQ(contadas, gravado->salvas);
            EXPECT_EQ(anexos, fonte.anexos);
            // Smaller files may fit in one part, so at least two are asked only from those above
            // 4,000,000 bytes.
            if (modo.divisao.tipo == tarefa::Divisao::Tipo::Tamanho && fs::file_size(arquivo) > 4'000'000) {
                EXPECT_GE(destinos.size(), 2u);
            }
            // Clears the output so the next mode starts without the files of this one.
            fs::remove_all(tarefa::pasta_de_saida(arquivo));
        }
    }
}

// The messages of one folder that can be read.
uint64_t legiveis(const pst::LeitorPst& leitor, const pst::PastaLida& pasta) {
    uint64_t n = 0;
    // A failed read adds 0, so the result can be lower than the number of messages the folder
    // lists.
    for (uint32_t nid : pasta.mensagens) n += pst::ler_mensagem_por_nid(leitor, nid).has_value();
    return n;
}

// Adds one count per folder, zero included, and does not add the children's messages to their
// parent. This matches the Python script, which prints one number per folder.
void contar_arvore(const pst::LeitorPst& leitor, const pst::PastaLida& pasta, std::multiset<uint64_t>& contagens) {
    contagens.insert(legiveis(leitor, pasta));
    for (const auto& filha : pasta.filhas) contar_arvore(leitor, filha, contagens);
}

// Messages per exported folder of the source: the top folder's own (when it
// has any), each folder below it, and the recovered-items trees.
std::multiset<uint64_t> contagens_da_fonte(const pst::LeitorPst& leitor) {
    std::multiset<uint64_t> contagens;
    const auto usuario = pst::pastas_do_usuario(leitor.raiz, leitor.nid_ipm);
    // The test looks at the listed messages, not the readable ones: a top folder whose messages
    // all fail to read still adds a count of 0.
    if (!usuario.topo->mensagens.empty()) contagens.insert(legiveis(leitor, *usuario.topo));
    for (const auto& filha : usuario.topo->filhas) contar_arvore(leitor, filha, contagens);
    for (const auto* recuperada : usuario.recuperadas) contar_arvore(leitor, *recuperada, contagens);
    return contagens;
}

// Messages per output folder as Python reads them: each MBOX file counted by
// `mailbox`, each EML folder's files parsed by `email`.
constexpr std::string_view CONTAR_SAIDAS = R"(
import email, mailbox, os, sys
raiz, modo = sys.argv[1], sys.argv[2]
for pasta, pastas, arquivos in os.walk(raiz):
    if modo == 'mbox':
        for a in arquivos:
            print(len(mailbox.mbox(os.path.join(pasta, a))))
    elif pasta != raiz:
        emls = [a for a in arquivos if a.endswith('.eml')]
        for a in emls:
            with open(os.path.join(pasta, a), 'rb') as f:
                assert email.message_from_binary_file(f) is not None
        print(len(emls))
)";

// Every corpus PST and OST converted to MBOX and to EML: each folder's count
// equals the source folder's, as the independent readers count them.
TEST(ExportarPst, CadaPstDoAcervo) {
    // Python does all the counting here, so without it the test has nothing to compare and is
    // skipped.
    if (!programa_existe("python3")) GTEST_SKIP() << "python3 is not installed";
    nucleo::definir_idioma_atual("pt-BR");
    for (const auto& entrada : fs::directory_iterator(corpus("pst"))) {
        SCOPED_TRACE(entrada.path().filename().string());
        PastaTeste pasta;
        const fs::path arquivo = pasta.copiar(entrada.path());
        const Caixa caixa{arquivo};
        ASSERT_TRUE(caixa.leitor);
        const auto esperadas = contagens_da_fonte(*caixa.leitor);
        const fs::path script = pasta.escrever("contar.py", CONTAR_SAIDAS);
        // The second item is the word the script gets as its mode: "mbox" makes it count inside
        // files, the other makes it count .eml files per folder.
        for (const auto& [destino, modo] : {std::pair{FormatoSaida::Mbox, "mbox"}, std::pair{FormatoSaida::Eml, "eml"}}) {
            SCOPED_TRACE(modo);
            const auto s = salvar(caixa, destino);
            ASSERT_TRUE(s.resultado.ok()) << s.resultado.erro();
            ASSERT_EQ(s.resultado->destinos.size(), 1u);
            std::istringstream saida(saida_de(python() + " " + entre_aspas(script) + " " +
                                              entre_aspas(s.resultado->destinos[0]) + " " + modo));
            std::multiset<uint64_t> contadas;
            uint64_t total = 0;
            // Reads one number per folder until the output ends. If the script stops early,
            // numbers are missing and the comparison below fails.
            for (uint64_t n = 0; saida >> n;) {
                contadas.insert(n);
                total += n;
            }
            // Compared as multisets because the script walks the folders in an order of its own
            // and prints no names; what must agree is how often each count occurs.
            EXPECT_EQ(contadas, esperadas);
            EXPECT_EQ(total, s.resultado->salvas);
        }
    }
}

// A store whose IPM subtree entry id names the root, with one orphan message:
// the recovered-items folder lands below the root, which is then the user's
// top. Every road saves each message once and makes that folder once.
TEST(PastasDoUsuario, IpmNaRaizNasTresEstradas) {
    nucleo::definir_idioma_atual("pt-BR");
    pst::teste::Loja loja;
    // Gives the store the root as its user folder, the condition the whole test depends on.
    loja.caixa("Raiz", pst::NID_RAIZ);
    loja.pasta(pst::NID_RAIZ, std::nullopt, pst::NID_RAIZ, {0x8022}, {});
    loja.pasta(0x8022, "Entrada", pst::NID_RAIZ, {}, {0x200004});
    loja.mensagem(0x200004, 0x8022, "Listada");
    loja.mensagem(0x200024, 0x8062, "Sem pasta");  // its folder is gone
    PastaTeste pasta;
    const auto bytes = loja.g.gerar().bytes;
    const fs::path arquivo = pasta.escrever("raiz.pst", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    const Caixa caixa{arquivo};
    ASSERT_TRUE(caixa.leitor);
    // Confirms that the reader took the root as the user's folder; otherwise the checks below
    // would exercise the ordinary case.
    ASSERT_EQ(caixa.leitor->nid_ipm, pst::NID_RAIZ);

    std::vector<std::string> listadas;
    for (const auto& p : tarefa::pastas_do_pst(caixa.leitor->raiz, caixa.leitor->nid_ipm)) listadas.push_back(p.nome);
    // The root itself is not listed, and the recovered folder appears once, after the ordinary
    // one.
    EXPECT_EQ(listadas, (std::vector<std::string>{"Entrada", "Itens recuperados"}));

    for (const FormatoSaida destino : {FormatoSaida::Mbox, FormatoSaida::Eml}) {
        const auto s = salvar(caixa, destino);
        ASSERT_TRUE(s.resultado.ok()) << s.resultado.erro();
        EXPECT_EQ(s.resultado->salvas, 2u);
        std::vector<std::string> topo;
        // The order of a directory listing is not fixed, so the names are sorted before they are
        // compared. Equality also rules out a second recovered folder under another name.
        for (const auto& e : fs::directory_iterator(s.resultado->caminhos.at(0))) topo.push_back(e.path().filename().string());
        std::sort(topo.begin(), topo.end());
        EXPECT_EQ(topo, (std::vector<std::string>{"Entrada", "Itens recuperados"}));
    }

    const auto s = salvar(caixa, FormatoSaida::Pst);
    ASSERT_TRUE(s.resultado.ok()) << s.resultado.erro();
    EXPECT_EQ(s.resultado->salvas, 2u);
    // The bytes stay in a local for as long as the reader and the folders taken from it are used.
    const auto saida = correio::teste::ler_arquivo(s.resultado->caminhos.at(0));
    const auto copia = pst::abrir_pst(saida);
    ASSERT_TRUE(copia.has_value());
    // Looks the folder up by the copy's own id, so the copy must name a user folder that exists in
    // its tree.
    const pst::PastaLida* ipm = pst::pasta_por_nid(*copia->nid_ipm, copia->raiz);
    ASSERT_NE(ipm, nullptr);
    // A multiset keeps equal names apart, so a recovered folder made twice would count 2 and fail.
    std::multiset<std::string> nomes;
    for (const auto& filha : ipm->filhas) nomes.insert(pst::nome_da_pasta(filha).value_or(""));
    EXPECT_EQ(nomes.count("Itens recuperados"), 1u);
    EXPECT_EQ(nomes.count("Entrada"), 1u);
    // One listed message and one recovered, each in a folder below the top: a total of 2 means
    // neither was dropped nor copied twice.
    EXPECT_EQ(pst::contar_mensagens(*ipm), 2u);
}

}  // namespace
