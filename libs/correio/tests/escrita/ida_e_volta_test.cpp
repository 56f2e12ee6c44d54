// A source PST made by the test generator, with every kind of content the
// writer must carry, copied into a new PST: our reader reads back every
// property, and pffexport and readpst see in the copy what they see in the source.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "comum/arquivos.hpp"
#include "correio/cabecalho.hpp"
#include "correio/pst/escrita/copia.hpp"
#include "escrita/loja.hpp"
#include "escrita/origem.hpp"
#include "rtf/auxiliares.hpp"

namespace correio::pst::escrita {
namespace {

namespace fs = std::filesystem;
using pst::teste::AnexoFonte;
using pst::teste::MensagemFonte;
using pst::teste::Prop;
using pst::teste::Vetor;

// Folder NIDs: the low five bits are 0x02, the folder type, and the rest is the index, so 0x8022
// is index 0x401 and neighbours lie 0x20 apart. montar_origem hangs IPM and BUSCA from the root
// and the others below IPM.
constexpr uint32_t IPM = 0x8022;
constexpr uint32_t BUSCA = 0x8042;
constexpr uint32_t LIXEIRA = 0x8062;
constexpr uint32_t ENTRADA = 0x8102;
constexpr uint32_t FILHA = 0x8122;
constexpr uint32_t NETA = 0x8142;
constexpr uint32_t VELHOS = 0x8162;

// A xorshift generator: the same size and seed give the same bytes on each run, and different
// seeds tell attachments apart by content. The state must not start at zero, where it would stay;
// the small seeds used here keep it far from that.
Vetor padrao(size_t n, unsigned semente) {
    Vetor v(n);
    uint32_t x = 2463534242u + semente;
    for (auto& b : v) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<std::byte>(x & 0xFF);
    }
    return v;
}

// PT_SYSTIME values count 100-nanosecond ticks since 1601, stored in eight bytes.
Vetor systime(uint64_t t) { return pst::teste::le<uint64_t>(t); }

const Guid GUID_A = {std::byte{0x03}, std::byte{0x20}, std::byte{0x06}, std::byte{0x00}, std::byte{0},
                     std::byte{0},    std::byte{0},    std::byte{0},    std::byte{0xC0}, std::byte{0},
                     std::byte{0},    std::byte{0},    std::byte{0},    std::byte{0},    std::byte{0},
                     std::byte{0x46}};
const Guid GUID_B = {std::byte{0x51}, std::byte{0x71}, std::byte{0x0A}, std::byte{0x9E}, std::byte{0x11},
                     std::byte{0x22}, std::byte{0x33}, std::byte{0x44}, std::byte{0x55}, std::byte{0x66},
                     std::byte{0x77}, std::byte{0x88}, std::byte{0x99}, std::byte{0xAA}, std::byte{0xBB},
                     std::byte{0xCC}};

// The base that each source message starts from. It gives all of them three recipients, which
// vista_do_pffexport depends on to tell a message directory from a folder.
MensagemFonte mensagem(std::string_view assunto, uint64_t quando) {
    MensagemFonte m;
    // The four ids from 0x8000 up lie in the range of named properties, one for each of the four
    // entries that montar_origem puts in the name map. They have four different types, so the copy
    // has to carry both the names and the values across.
    m.propriedades = {{0x001A, PT_UNICODE, pst::teste::utf16("IPM.Note")},
                      {0x0037, PT_UNICODE, pst::teste::utf16(assunto)},
                      {0x0E1D, PT_UNICODE, pst::teste::utf16(assunto)},
                      {0x0C1A, PT_UNICODE, pst::teste::utf16("Remetente Ü")},
                      {0x0C1F, PT_UNICODE, pst::teste::utf16("remetente@exemplo.com")},
                      {0x0E06, PT_SYSTIME, systime(quando)},
                      {0x0039, PT_SYSTIME, systime(quando)},
                      {0x0E07, PT_LONG, pst::teste::le<uint32_t>(1)},
                      {0x8000, PT_UNICODE, pst::teste::utf16("etiqueta")},
                      {0x8001, PT_LONG, pst::teste::le<uint32_t>(7)},
                      {0x8002, PT_SYSTIME, systime(quando + 1)},
                      {0x8003, PT_BOOLEAN, pst::teste::le<uint8_t>(1)}};
    // Types 1, 2 and 3 are To, Cc and Bcc, so each kind of recipient is covered.
    m.destinatarios = {{"Ana Λ", "ana@exemplo.com", 1}, {"Bia", "bia@exemplo.com", 2}, {"Caio", "caio@exemplo.com", 3}};
    return m;
}

AnexoFonte anexo(std::string nome, size_t tamanho, unsigned semente) {
    AnexoFonte a;
    a.nome = std::move(nome);
    a.dados = padrao(tamanho, semente);
    return a;
}

// The source: two folders below the inbox, a wastebasket with a subfolder, a
// system folder beside the IPM subtree, and six messages to copy.
pst::teste::PstGerado montar_origem() {
    pst::teste::Origem o;
    const Vetor chave = padrao(16, 99);
    o.caixa("Fonte", chave, IPM, LIXEIRA);
    // Entries with a number are named by that number, and those with std::nullopt by their string.
    // The four together cover both kinds, in well-known sets and in sets given by GUID.
    o.mapa_de_nomes({{PS_PUBLIC_STRINGS, std::nullopt, "quorix-etiqueta"},
                     {PS_MAPI, 0x8501, ""},
                     {GUID_A, 0x8233, ""},
                     {GUID_B, std::nullopt, "Ação"}});
    // Later messages add 10, 20 and so on to this value, which are ticks of 100 nanoseconds:
    // enough to give each message its own time.
    const uint64_t t = 132223104000000000ULL;  // 2020-01-01

    // One list of message NIDs per folder, filled by colocar and handed to o.pasta at the end.
    std::vector<uint32_t> em_entrada, em_filha, em_neta, na_lixeira, em_velhos, na_busca;
    uint32_t proximo = 0x200004;
    // Writes the message under the next free NID and notes that NID for the folder. Adding 0x20
    // raises the index and leaves the type bits at 4, so the messages become 0x200004, 0x200024
    // and onwards in the order of the calls.
    auto colocar = [&](uint32_t pasta, std::vector<uint32_t>& lista, const MensagemFonte& m) {
        o.mensagem(proximo, pasta, m);
        lista.push_back(proximo);
        proximo += 0x20;
    };

    // The subject mixes accents, Cyrillic and characters past the BMP, which take two UTF-16 units
    // each.
    MensagemFonte texto = mensagem("Olá 😀 мир 𝄞", t);
    texto.propriedades.push_back({0x1000, PT_UNICODE, pst::teste::utf16("Corpo em texto 😀\r\nsegunda linha")});
    // Sizes at the edges of storage: no data, one byte, the largest heap item (3580), one byte
    // more, which no longer fits in the heap, and 8177, one byte more than a data block can hold.
    for (const size_t n : {size_t{0}, size_t{1}, size_t{3580}, size_t{3581}, size_t{8177}}) {
        texto.anexos.push_back(anexo("anexo-" + std::to_string(n) + ".bin", n, static_cast<unsigned>(n)));
    }
    colocar(ENTRADA, em_entrada, texto);

    MensagemFonte html = mensagem("HTML ☃", t + 10);
    html.propriedades.push_back({0x1013, PT_BINARY, pst::teste::bytes_de("<html><body><p>Ol&aacute; HTML</p></body></html>")});
    // 1048576 bytes fill 128 blocks of 8176 and part of another, so the data needs one level of
    // block index.
    html.anexos.push_back(anexo("um-mega.bin", 1 << 20, 7));
    colocar(ENTRADA, em_entrada, html);

    MensagemFonte rtf = mensagem("RTF comprimido", t + 20);
    rtf.propriedades.push_back(
        {0x1009, PT_BINARY, rtf::teste::rtf_lzfu_literal("{\\rtf1\\ansi\\ansicpg1252 Texto em RTF\\par}")});
    rtf.propriedades.push_back({0x0E1F, PT_BOOLEAN, pst::teste::le<uint8_t>(1)});
    // One index block lists at most 1021 data blocks, or 1021 * 8176 = 8347696 bytes. 8400000 is
    // past that and forces the second level of index.
    rtf.anexos.push_back(anexo("xxblock.bin", 8'400'000, 11));
    colocar(FILHA, em_filha, rtf);

    MensagemFonte externa = mensagem("Com mensagens dentro", t + 30);
    externa.propriedades.push_back({0x1000, PT_UNICODE, pst::teste::utf16("fora")});
    // The nested messages are finished from the inside out: nivel2 gets its attachment before it
    // moves into a2, and a2 goes into nivel1 before that moves into a1. After a move the pointer
    // is empty, so nothing can be added to that level any more.
    auto nivel1 = std::make_unique<MensagemFonte>(mensagem("Nível 1", t + 31));
    nivel1->propriedades.push_back({0x1000, PT_UNICODE, pst::teste::utf16("dentro")});
    auto nivel2 = std::make_unique<MensagemFonte>(mensagem("Nível 2 𝄞", t + 32));
    nivel2->propriedades.push_back({0x1000, PT_UNICODE, pst::teste::utf16("mais dentro")});
    nivel2->anexos.push_back(anexo("fundo.txt", 100, 5));
    AnexoFonte a2;
    a2.nome = "nivel2.msg";
    a2.embutida = std::move(nivel2);
    nivel1->anexos.push_back(std::move(a2));
    AnexoFonte a1;
    a1.nome = "nivel1.msg";
    a1.embutida = std::move(nivel1);
    externa.anexos.push_back(std::move(a1));
    colocar(NETA, em_neta, externa);

    MensagemFonte apagada = mensagem("Apagada", t + 40);
    apagada.propriedades.push_back({0x1000, PT_UNICODE, pst::teste::utf16("lixo")});
    colocar(LIXEIRA, na_lixeira, apagada);
    MensagemFonte velha = mensagem("Velha", t + 50);
    velha.propriedades.push_back({0x1000, PT_UNICODE, pst::teste::utf16("antiga")});
    colocar(VELHOS, em_velhos, velha);
    // This message lies outside the IPM subtree. The copy is expected to count it as a system
    // message and leave it out, so six of the seven messages arrive.
    colocar(BUSCA, na_busca, mensagem("Do sistema", t + 60));

    // Folders come last because they take the message lists, which are complete only after the
    // last colocar. The root names itself as its parent.
    o.pasta(NID_RAIZ, "", NID_RAIZ, {IPM, BUSCA}, {});
    o.pasta(IPM, "Top of Personal Folders", NID_RAIZ, {ENTRADA, LIXEIRA}, {});
    o.pasta(BUSCA, "Busca", NID_RAIZ, {}, na_busca);
    o.pasta(ENTRADA, "Caixa de entrada", IPM, {FILHA}, em_entrada);
    o.pasta(FILHA, "Filha Ω", ENTRADA, {NETA}, em_filha);
    o.pasta(NETA, "Neta 😀", FILHA, {}, em_neta);
    o.pasta(LIXEIRA, "Deleted Items", IPM, {VELHOS}, na_lixeira);
    o.pasta(VELHOS, "Velhos", LIXEIRA, {}, em_velhos);
    return o.g.gerar();
}

using teste::PastaTemporaria;

void gravar_arquivo(const fs::path& caminho, std::span<const std::byte> bytes) {
    std::ofstream saida(caminho, std::ios::binary);
    saida.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// libpff shows a character past the BMP as another one: both views keep only
// that there was one.
std::string sem_astrais(const std::string& texto) {
    std::string r;
    for (size_t i = 0; i < texto.size(); ++i) {
        // A UTF-8 lead byte of the form 11110xxx opens a four-byte character, which is how
        // characters past the BMP are written. Skipping three here and one in the loop header
        // passes the whole sequence, so "Neta 😀" becomes "Neta <astral>". A sequence cut short by
        // the end of the text is kept as it is.
        if ((static_cast<unsigned char>(texto[i]) & 0xF8) == 0xF0 && i + 3 < texto.size() + 0) {
            r += "<astral>";
            i += 3;
        } else {
            r += texto[i];
        }
    }
    return r;
}

// Returns what follows the first occurrence of nome up to the end of that line, without leading
// blanks; "Subject:\tOla" gives "Ola". A missing field and a blank one both give an empty string.
std::string campo(const std::string& texto, const std::string& nome) {
    const auto inicio = texto.find(nome);
    if (inicio == std::string::npos) return "";
    auto valor = texto.substr(inicio + nome.size(), texto.find('\n', inicio) - inicio - nome.size());
    valor.erase(0, valor.find_first_not_of("\t "));
    return valor;
}

// One message as a reader shows it, reduced to what all the views can supply. The vectors compare
// element by element, so both must be sorted before an Item goes into a Vista, or equal messages
// would differ.
struct Item {
    std::string assunto;
    std::vector<std::string> destinatarios;  // "name <email>", sorted
    std::vector<std::string> anexos;         // digests of every attachment's data, nested ones too, sorted
    // The default comparison gives the multiset its order and EXPECT_EQ its equality.
    auto operator<=>(const Item&) const = default;
};
// GoogleTest finds this by its name and argument type and uses it in failure messages. Eight
// characters of each digest are enough to tell attachments apart there.
void PrintTo(const Item& item, std::ostream* saida) {
    *saida << "{" << item.assunto << " |";
    for (const auto& d : item.destinatarios) *saida << " " << d;
    *saida << " |";
    for (const auto& a : item.anexos) *saida << " " << a.substr(0, 8);
    *saida << "}";
}

using Vista = std::map<std::string, std::multiset<Item>>;  // folder path below the IPM subtree

// What the copy should show: the source's saved folders and messages as our reader reads them.
Vista vista_esperada(const LeitorPst& leitor) {
    Vista vista;
    std::function<void(const PastaLida&, const std::string&)> andar = [&](const PastaLida& p, const std::string& c) {
        for (const auto& f : p.filhas) {
            const std::string caminho = (c.empty() ? "" : c + "/") + nome_da_pasta(f).value_or("");
            // Looking the path up creates its entry, so a folder without messages still appears
            // and a view that lacks it will not match.
            auto& itens = vista[caminho];
            for (const uint32_t nid : f.mensagens) {
                const auto m = ler_mensagem_por_nid(leitor, nid);
                Item item{assunto_da_mensagem(m->propriedades).value_or(""), {}, teste::digests_dos_anexos(*m)};
                for (const auto& d : m->destinatarios) {
                    // 0x3001 is the display name and 0x3003 the e-mail address, joined in the same
                    // form that vista_do_pffexport builds.
                    item.destinatarios.push_back(propriedade_para_texto(*primeira_propriedade(d, 0x3001)).value_or("") +
                                                 " <" + propriedade_para_texto(*primeira_propriedade(d, 0x3003)).value_or("") + ">");
                }
                std::sort(item.destinatarios.begin(), item.destinatarios.end());
                std::sort(item.anexos.begin(), item.anexos.end());
                itens.insert(std::move(item));
            }
            andar(f, caminho);
        }
    };
    // The walk starts at the children of the IPM subtree, so its own name is not part of the
    // paths. They then match the ones the exporters' views take relative to their top directory.
    andar(*pasta_por_nid(*leitor.nid_ipm, leitor.raiz), "");
    return vista;
}

Vista sem_astrais(const Vista& vista) {
    Vista r;
    for (const auto& [caminho, itens] : vista) {
        // Paths that differ only in characters past the BMP fall together here, and their messages
        // are gathered under one entry.
        auto& destino = r[sem_astrais(caminho)];
        for (auto item : itens) {
            item.assunto = sem_astrais(item.assunto);
            for (auto& d : item.destinatarios) d = sem_astrais(d);
            // The replacement can change the order of the names, so they are sorted again. The
            // attachment digests are plain hex and need neither step.
            std::sort(item.destinatarios.begin(), item.destinatarios.end());
            destino.insert(std::move(item));
        }
    }
    return r;
}

// Accepts names that start with digits and an underscore, such as "1_foto.bin". The test for a
// position above zero matters because all_of is true for an empty range, which would let
// "_foto.bin" through.
bool e_arquivo_de_anexo(const fs::path& p) {
    const std::string nome = p.filename().string();
    const auto sublinhado = nome.find('_');
    return sublinhado != std::string::npos && sublinhado > 0 &&
           std::all_of(nome.begin(), nome.begin() + static_cast<std::ptrdiff_t>(sublinhado), ::isdigit);
}

// What pffexport shows below the IPM subtree.
Vista vista_do_pffexport(const fs::path& exportado) {
    Vista vista;
    const fs::path topo = exportado / "Top of Personal Folders";
    for (auto it = fs::recursive_directory_iterator(topo); it != fs::recursive_directory_iterator(); ++it) {
        if (!it->is_directory()) continue;
        if (it->path().filename() == "Attachments") {
            it.disable_recursion_pending();
            continue;
        }
        // A directory with Recipients.txt is a message and one without it is a folder. This holds
        // because the source gives every message recipients.
        if (!fs::exists(it->path() / "Recipients.txt")) {
            // The bare lookup records the folder even if no message turns up in it.
            vista[fs::relative(it->path(), topo).string()];
            continue;
        }
        // Without this the walk would go into the message and take the directories of its embedded
        // messages for folders or further messages.
        it.disable_recursion_pending();
        Item item;
        item.assunto = campo(correio::teste::ler_texto(it->path() / "OutlookHeaders.txt"), "Subject:");
        std::istringstream linhas(correio::teste::ler_texto(it->path() / "Recipients.txt"));
        std::string nome;
        for (std::string linha; std::getline(linhas, linha);) {
            // The name line comes before the address line of the same recipient, so nome is kept
            // until the address completes the pair. The line break that getline removed is put
            // back for campo.
            if (linha.starts_with("Display name:")) nome = campo(linha + "\n", "Display name:");
            if (linha.starts_with("Email address:")) item.destinatarios.push_back(nome + " <" + campo(linha + "\n", "Email address:") + ">");
        }
        std::sort(item.destinatarios.begin(), item.destinatarios.end());
        if (fs::exists(it->path() / "Attachments")) {
            // Goes down into embedded messages as well, because the expected digests also include
            // nested attachments.
            for (const auto& f : fs::recursive_directory_iterator(it->path() / "Attachments")) {
                if (f.is_regular_file() && e_arquivo_de_anexo(f.path())) {
                    item.anexos.push_back(correio::teste::sha256_hex(correio::teste::ler_arquivo(f.path())));
                }
            }
        }
        std::sort(item.anexos.begin(), item.anexos.end());
        vista[fs::relative(it->path().parent_path(), topo).string()].insert(std::move(item));
    }
    return vista;
}

// Undoes a subject sent as one base64 encoded word: "=?utf-8?B?T2zDoQ==?=" has 20 characters, less
// 10 of prefix and 2 of suffix leaves "T2zDoQ==", which is "Olá". Plain subjects, and those that
// fail to decode, come back unchanged.
std::string decodificar_assunto(std::string valor) {
    const std::string prefixo = "=?utf-8?B?";
    if (valor.starts_with(prefixo) && valor.ends_with("?=")) {
        return decodificar_base64(valor.substr(prefixo.size(), valor.size() - prefixo.size() - 2)).value_or(valor);
    }
    return valor;
}

// What readpst writes with one file per message: per folder, the subjects and
// the digests of the attachments it saves beside them (not empty ones, not
// those of embedded messages, which stay inside the message file).
std::map<std::string, std::pair<std::multiset<std::string>, std::multiset<std::string>>> vista_do_readpst(
    const fs::path& loja) {
    std::map<std::string, std::pair<std::multiset<std::string>, std::multiset<std::string>>> vista;
    for (const auto& f : fs::recursive_directory_iterator(loja)) {
        const std::string nome = f.path().filename().string();
        const std::string pasta = fs::relative(f.path().parent_path(), loja).string();
        if (f.is_directory()) {
            vista[fs::relative(f.path(), loja).string()];
            continue;
        }
        // readpst names message files by number alone, so a name made of digits is a message and
        // any other file is a saved attachment.
        if (std::all_of(nome.begin(), nome.end(), ::isdigit)) {
            std::istringstream linhas(correio::teste::ler_texto(f.path()));
            for (std::string linha; std::getline(linhas, linha);) {
                // Stops at the first subject, which belongs to the message itself; embedded
                // messages further down the file have subject lines of their own.
                if (!linha.starts_with("Subject: ")) continue;
                vista[pasta].first.insert(decodificar_assunto(linha.substr(9)));
                break;
            }
        } else {
            vista[pasta].second.insert(correio::teste::sha256_hex(correio::teste::ler_arquivo(f.path())));
        }
    }
    return vista;
}

// Makes the source and its copy once for the whole suite, since the source holds more than 9 MB of
// attachments. The tests share both files and only read them.
class IdaEVolta : public ::testing::Test {
protected:
    // A failed ASSERT returns from here before contagem_ is set, so a null contagem_ tells the
    // first test that there is no finished copy.
    static void SetUpTestSuite() {
        pasta_ = new PastaTemporaria();
        origem_bytes_ = new std::vector<std::byte>(montar_origem().bytes);
        gravar_arquivo(origem(), *origem_bytes_);
        const auto leitor = abrir_pst(*origem_bytes_);
        ASSERT_TRUE(leitor.has_value());
        // O_EXCL makes the open fail if the file is already there, so the copy is known to start
        // from an empty file.
        nucleo::Descritor d(::open(copia().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        auto feita = copiar_pst(*leitor, SaidaPst::arquivo(std::move(d)), "Cópia");
        ASSERT_TRUE(feita.ok()) << feita.erro().message();
        // The close reports an error that is false on success. It comes before the tests open the
        // file by its path.
        ASSERT_FALSE(feita->finalizado.saida.fechar());
        contagem_ = new ContagemCopia(feita->contagem);
    }
    static void TearDownTestSuite() {
        delete contagem_;
        delete origem_bytes_;
        delete pasta_;
    }
    static fs::path origem() { return pasta_->caminho() / "origem.pst"; }
    static fs::path copia() { return pasta_->caminho() / "copia.pst"; }

    static inline PastaTemporaria* pasta_ = nullptr;
    static inline std::vector<std::byte>* origem_bytes_ = nullptr;
    static inline ContagemCopia* contagem_ = nullptr;
};

TEST_F(IdaEVolta, NossoLeitorLeTudoDeVolta) {
    ASSERT_NE(contagem_, nullptr);
    // Two messages in the inbox and one each in Filha, Neta, the wastebasket and Velhos make six;
    // the one in Busca is the system message.
    EXPECT_EQ(contagem_->salvas, 6u);
    EXPECT_EQ(contagem_->sistema, 1u);
    // The counters are unsigned, so the sum is zero when all three are zero.
    EXPECT_EQ(contagem_->ilegiveis + contagem_->recusadas + contagem_->danificadas, 0u);
    // Reads the copy from disk, so the checks see what was really written out.
    const auto bytes = correio::teste::ler_arquivo(copia());
    for (const auto& problema : auditar_pst(bytes)) ADD_FAILURE() << problema;
    const auto fonte = abrir_pst(*origem_bytes_);
    const auto nova = abrir_pst(bytes);
    ASSERT_TRUE(fonte && nova);
    const auto antes = teste::mensagens_da_origem(*fonte);
    const auto depois = teste::mensagens_gravadas(*nova);
    ASSERT_EQ(antes.size(), 6u);
    ASSERT_EQ(depois.size(), 6u);
    for (size_t i = 0; i < antes.size(); ++i) {
        // Messages are paired by position, so the two lists must come in the same order, not just
        // hold the same messages.
        teste::comparar_mensagens(antes[i], depois[i], "mensagem " + std::to_string(i));
    }
    // The folder tree below the new IPM subtree, with the wastebasket merged.
    const PastaLida* ipm = pasta_por_nid(*nova->nid_ipm, nova->raiz);
    ASSERT_NE(ipm, nullptr);
    std::map<std::string, uint64_t> contagens;
    std::function<void(const PastaLida&, std::string)> andar = [&](const PastaLida& p, std::string caminho) {
        for (const auto& f : p.filhas) {
            const std::string c = caminho + "/" + nome_da_pasta(f).value_or("?");
            contagens[c] = f.mensagens.size();
            andar(f, c);
        }
    };
    andar(*ipm, "");
    // Paths begin with a slash because the walk starts from an empty path. Busca must not appear,
    // and the wastebasket must appear once, holding its own message and its subfolder.
    const std::map<std::string, uint64_t> esperadas = {{"/Caixa de entrada", 2},
                                                       {"/Caixa de entrada/Filha Ω", 1},
                                                       {"/Caixa de entrada/Filha Ω/Neta 😀", 1},
                                                       {"/Deleted Items", 1},
                                                       {"/Deleted Items/Velhos", 1}};
    EXPECT_EQ(contagens, esperadas);
}

TEST_F(IdaEVolta, PffexportVeOQueAOrigemTem) {
    if (!teste::programa_presente("pffexport")) GTEST_SKIP() << "pffexport ausente";
    const fs::path alvo = pasta_->caminho() / "pff";
    // The target is a base name: pffexport adds .export, .orphans and .recovered to it. Mode "all"
    // also asks for orphaned and recovered items, so the two missing directories checked below
    // mean that it found none.
    const auto juizo = teste::julgar("pffexport", "-q -m all -t " + teste::entre_aspas(alvo) + " " + teste::entre_aspas(copia()));
    ASSERT_TRUE(juizo.limpo()) << juizo;
    EXPECT_FALSE(fs::exists(alvo.string() + ".orphans"));
    EXPECT_FALSE(fs::exists(alvo.string() + ".recovered"));
    const auto fonte = abrir_pst(*origem_bytes_);
    ASSERT_TRUE(fonte.has_value());
    EXPECT_EQ(sem_astrais(vista_do_pffexport(alvo.string() + ".export")), sem_astrais(vista_esperada(*fonte)));
}

TEST_F(IdaEVolta, ReadpstVeOQueAOrigemTem) {
    if (!teste::programa_presente("readpst")) GTEST_SKIP() << "readpst ausente";
    const fs::path alvo = pasta_->caminho() / "readpst";
    fs::create_directories(alvo);
    // -S writes one file per message, -D includes deleted items and -b leaves out the attachments
    // readpst would make from RTF bodies, which have no counterpart in the expected view.
    const auto juizo = teste::julgar("readpst", "-j 0 -q -S -D -b -o " + teste::entre_aspas(alvo) + " " +
                                                    teste::entre_aspas(copia()));
    ASSERT_TRUE(juizo.limpo()) << juizo;
    const auto fonte = abrir_pst(*origem_bytes_);
    ASSERT_TRUE(fonte.has_value());
    std::map<std::string, std::pair<std::multiset<std::string>, std::multiset<std::string>>> esperada;
    // Takes the folders and subjects from vista_esperada but not its digests, since those include
    // attachments nested in embedded messages.
    for (const auto& [caminho, itens] : vista_esperada(*fonte)) {
        auto& [assuntos, anexos] = esperada[caminho];
        for (const auto& item : itens) assuntos.insert(item.assunto);
    }
    // Top-level attachments with data, by folder: the ones readpst saves beside the message.
    std::function<void(const PastaLida&, const std::string&)> andar = [&](const PastaLida& p, const std::string& c) {
        for (const auto& f : p.filhas) {
            const std::string caminho = (c.empty() ? "" : c + "/") + nome_da_pasta(f).value_or("");
            for (const uint32_t nid : f.mensagens) {
                const auto m = ler_mensagem_por_nid(*fonte, nid);
                for (const auto& a : m->anexos) {
                    // PR_ATTACH_DATA_OBJ and PR_ATTACH_DATA_BIN share the same property id, so
                    // this finds ordinary file data too.
                    const auto* dados = primeira_propriedade(a.propriedades, PR_ATTACH_DATA_OBJ);
                    // Leaves out the zero-byte anexo-0.bin, for which readpst saves no file. The
                    // inbox is left with five digests: four from the first message and the one of
                    // um-mega.bin.
                    if (dados != nullptr && !dados->valor.empty()) {
                        esperada[caminho].second.insert(correio::teste::sha256_hex(dados->valor));
                    }
                }
            }
            andar(f, caminho);
        }
    };
    andar(*pasta_por_nid(*fonte->nid_ipm, fonte->raiz), "");
    // readpst puts everything in a directory named after the store, here the name given to
    // copiar_pst. Subjects are compared without sem_astrais, so characters past the BMP must
    // arrive unchanged.
    EXPECT_EQ(vista_do_readpst(alvo / "Cópia"), esperada);
}

}  // namespace
}  // namespace correio::pst::escrita

namespace correio::pst::escrita {
namespace {

// A new PST with nothing poured into it opens in every independent reader,
// with the wastebasket below the top of the user's folders.
TEST(PstVazio, AbreNosOutrosLeitores) {
    // pffinfo comes with pffexport and lspst with readpst, so checking one program of each package
    // covers all four.
    if (!teste::programa_presente("pffexport") || !teste::programa_presente("readpst")) {
        GTEST_SKIP() << "pff-tools ou pst-utils ausentes";
    }
    PastaTemporaria pasta;
    const fs::path caminho = pasta.caminho() / "vazio.pst";
    nucleo::Descritor d(::open(caminho.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    auto escritor = criar_escritor_em(SaidaPst::arquivo(std::move(d)), "Caixa vazia", std::nullopt);
    ASSERT_TRUE(escritor.ok());
    auto finalizado = finalizar_pst(std::move(*escritor));
    ASSERT_TRUE(finalizado.ok());
    // The file has to be closed before it is audited and opened by the other programs.
    ASSERT_FALSE(finalizado->saida.fechar());
    for (const auto& problema : auditar_pst(correio::teste::ler_arquivo(caminho))) ADD_FAILURE() << problema;

    const auto info = teste::julgar("pffinfo", teste::entre_aspas(caminho));
    EXPECT_TRUE(info.limpo()) << info;
    // "Wastbox" is how pffinfo itself spells it; correcting the word here would break the match.
    EXPECT_NE(info.saida.find("Wastbox"), std::string::npos) << info.saida;
    const fs::path alvo = pasta.caminho() / "pff";
    const auto pff = teste::julgar("pffexport", "-q -m all -t " + teste::entre_aspas(alvo) + " " + teste::entre_aspas(caminho));
    EXPECT_TRUE(pff.limpo()) << pff;
    EXPECT_TRUE(fs::is_directory(alvo.string() + ".export/Top of Personal Folders/Deleted Items"));
    EXPECT_FALSE(fs::exists(alvo.string() + ".orphans"));
    EXPECT_FALSE(fs::exists(alvo.string() + ".recovered"));
    // Runs without -q, unlike the copy's test, because the checks below look for folder and store
    // names in the progress messages.
    const auto rp = teste::julgar("readpst", "-j 0 -r -D -o " + teste::entre_aspas(pasta.caminho()) + " " +
                                                 teste::entre_aspas(caminho));
    EXPECT_TRUE(rp.limpo()) << rp;
    EXPECT_NE(rp.saida.find("Processing Folder \"Deleted Items\""), std::string::npos) << rp.saida;
    EXPECT_NE(rp.saida.find("\"Caixa vazia\""), std::string::npos) << rp.saida;
    const auto ls = teste::julgar("lspst", teste::entre_aspas(caminho));
    EXPECT_TRUE(ls.limpo()) << ls;
}

}  // namespace
}  // namespace correio::pst::escrita
