// The export of whole folders: hostile names and subjects, the tree on disk,
// unreadable messages, write errors and very deep trees.
#include "correio/exportacao/exportar.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>
#include <sstream>

#include "exportacao/comum.hpp"
#include "exportacao/entrada_mbox.hpp"
#include "exportacao/fabrica.hpp"
#include "comum/montador.hpp"

namespace correio::exportacao {
namespace {

using pst::teste::Loja;
using pst::teste::pc;
using pst::teste::Prop;
using pst::teste::utf16;
using teste::PastaTemporaria;
using teste::json;
namespace fs = std::filesystem;

// The folder that holds the ones under test; the tests export its children, not this folder
// itself.
constexpr uint32_t IPM = 0x8022;
constexpr uint32_t ILEGIVEL = 0x2FFFE4;  // listed in a folder, its data block missing

std::string repetir(std::string_view s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

// The low five bits of a node id are its type, so steps of 0x20 change the id and keep the type.
// Folder 0 is 0x8042, just after IPM, and folder 1 is 0x8062.
uint32_t nid_pasta(int i) { return 0x8042 + 0x20 * static_cast<uint32_t>(i); }
// Counts up from 0x200024 in the same steps. It would meet ILEGIVEL only at index 32766, far
// beyond what these tests create.
uint32_t nid_mensagem(int i) { return 0x200024 + 0x20 * static_cast<uint32_t>(i); }

// The generated bytes stay beside the reader opened over them. Declared first, they are destroyed
// after it.
struct Fixture {
    pst::teste::PstGerado gerado;
    std::optional<pst::LeitorPst> leitor;

    // Dereferences both the reader and the folder found, so a test must check `leitor` before
    // calling it.
    const pst::PastaLida& ipm() const { return *pst::pasta_por_nid(IPM, leitor->raiz); }
};

struct PastaHostil {
    std::string nome;
    std::vector<std::string> assuntos;  // messages
    // A folder named here must be left out of the `topo` given to montar, or it would be listed
    // under two parents.
    std::vector<int> filhas;            // indexes into the same table
    // The unreadable message goes in just before the third subject, so the folder needs at least
    // three subjects for it to appear.
    bool com_ilegivel = false;
};

// Turns the table into a generated PST and opens it. Folders in `topo` go directly under IPM, the
// others under the folder that lists them. If the reader refuses the result, `leitor` stays empty.
Fixture montar(const std::vector<PastaHostil>& pastas, const std::vector<int>& topo) {
    Loja l;
    l.caixa("Caixa", IPM);
    l.pasta(pst::NID_RAIZ, std::nullopt, pst::NID_RAIZ, {IPM}, {});
    std::vector<uint32_t> filhas_ipm;
    for (int i : topo) filhas_ipm.push_back(nid_pasta(i));
    l.pasta(IPM, "IPM_SUBTREE", pst::NID_RAIZ, filhas_ipm, {});
    int proxima = 0;
    // Parents are settled in a pass of their own, because a folder is written together with its
    // parent's id and may come in the table before the folder that lists it.
    std::vector<uint32_t> pais(pastas.size(), IPM);
    for (size_t i = 0; i < pastas.size(); ++i) {
        for (int f : pastas[i].filhas) pais[static_cast<size_t>(f)] = nid_pasta(static_cast<int>(i));
    }
    for (size_t i = 0; i < pastas.size(); ++i) {
        const auto& p = pastas[i];
        std::vector<uint32_t> filhas, mensagens;
        for (int f : p.filhas) filhas.push_back(nid_pasta(f));
        for (size_t k = 0; k < p.assuntos.size(); ++k) {
            // Listed between two good messages, so the tests see that the export goes on after it
            // and leaves no gap in the numbers.
            if (p.com_ilegivel && k == 2) {
                mensagens.push_back(ILEGIVEL);
                l.g.no(ILEGIVEL, 0x7FFF0, 0, nid_pasta(static_cast<int>(i)));
            }
            // The counter runs across all the folders, since a node id must be unique in the whole
            // file.
            const uint32_t nid = nid_mensagem(proxima++);
            mensagens.push_back(nid);
            // Each message also carries a sender name full of quotes and backslashes, and a body
            // with a "From " line and a lone dot, which the encoders and the MBOX quoting have to
            // treat.
            l.g.no_com_dados(nid,
                             pc({{0x0037, pst::PT_UNICODE, utf16(p.assuntos[k])},
                                 {0x0042, pst::PT_UNICODE, utf16("Eva \"a\\b\" \\\"")},
                                 {0x5D02, pst::PT_UNICODE, utf16("eva@x.com")},
                                 {0x1000, pst::PT_UNICODE, utf16("From here\n.\ncorpo")}}),
                             nid_pasta(static_cast<int>(i)));
        }
        l.pasta(nid_pasta(static_cast<int>(i)), p.nome, pais[i], filhas, mensagens);
    }
    Fixture f;
    f.gerado = l.g.gerar();
    f.leitor = pst::abrir_pst(f.gerado.vista());
    return f;
}

// Every entry under `raiz` is a plain file or folder inside it, with a name the file systems take.
void tudo_dentro(const fs::path& raiz) {
    // The slash at the end makes the prefix test below exact: without it, a sibling "eml2" would
    // pass as being inside "eml".
    const auto base = fs::canonical(raiz).string() + "/";
    for (const auto& e : fs::recursive_directory_iterator(raiz)) {
        EXPECT_FALSE(e.is_symlink()) << e.path();
        EXPECT_TRUE(e.is_regular_file() || e.is_directory()) << e.path();
        // Resolving the real path first catches a name such as ".." that would lead out of the
        // folder.
        EXPECT_EQ(fs::canonical(e.path()).string().rfind(base, 0), 0u) << e.path();
        EXPECT_LE(e.path().filename().string().size(), NOME_ARQUIVO_MAX) << e.path();
    }
}

TEST(ExportarPasta, NomesEAssuntosHostis) {
    if (!teste::tem_python()) GTEST_SKIP() << "python3 ausente";
    const std::string cjk = repetir("\xE6\xBC\xA2", 300);
    // Path separators, dot names, NUL and control bytes, header injection, 900-byte names, names
    // that differ only in case, reserved device names, and names that clash with those the export
    // makes itself. Two strings give their length explicitly, or they would end at the NUL.
    const std::vector<PastaHostil> pastas = {
        {"a/b", {"a/b", "../../x"}, {}},
        {"..", {".."}, {}},
        {".", {"."}, {}},
        {std::string("nul\0dentro", 10), {std::string("nul\0dentro", 10)}, {}},
        {"ctl\x01\x1f\x7f", {"ctl\x01\x1f\x7f"}, {}},
        {"CR\r\nLF", {"CR\r\nBcc: intruso@x\r\n\r\ncorpo"}, {}},
        {cjk, {cjk}, {}},
        {"Inbox", {}, {}},
        {"INBOX", {}, {}},
        {"Caixa", {"Oi"}, {11}},
        {"Caixa.sbd", {}, {}},
        {"00001 Oi.eml", {}, {}},
        {"CON", {}, {}},
        {"aux.txt", {}, {}},
        {"Numera\xC3\xA7\xC3\xA3o", {"um", "dois", "tres"}, {}, true},
    };
    // Index 11 is missing because that folder is the child of "Caixa", at index 9.
    auto f = montar(pastas, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14});
    ASSERT_TRUE(f.leitor);
    PastaTemporaria tmp;
    json manifesto = {{"eml", json::array()}, {"mbox", json::array()}};
    for (auto formato : {FormatoExportacao::Eml, FormatoExportacao::Mbox}) {
        const bool eml = formato == FormatoExportacao::Eml;
        const fs::path destino = tmp.caminho() / (eml ? "eml" : "mbox");
        fs::create_directory(destino);
        ExportacaoPst contexto{*f.leitor, formato, 0, {}, {}};
        // `usados` is shared by the calls below, so that folders exported one at a time still
        // avoid each other's names; `de_novo` repeats the naming for the check.
        NomesUsados usados, de_novo;
        for (const auto& filha : f.ipm().filhas) {
            ASSERT_TRUE(exportar_pasta(contexto, filha, destino, usados)) << pst::nome_da_pasta(filha).value_or("");
            if (eml) {
                teste::listar_eml(*f.leitor, filha, destino, de_novo, manifesto);
            } else {
                teste::listar_mbox(*f.leitor, filha, destino, de_novo, manifesto);
            }
        }
        // The subjects in the table: two in the first folder, one in each of the next six, one in
        // "Caixa" and three in the last. The unreadable message is counted apart.
        EXPECT_EQ(contexto.contagem.salvas, 12u);
        EXPECT_EQ(contexto.contagem.ilegiveis, 1u);
        tudo_dentro(destino);

        // All the folders in one call, read ahead by workers across the
        // folders' ends: the same names and bytes.
        std::vector<const pst::PastaLida*> todas;
        // The pointers refer to folders owned by the reader's tree, which lives as long as `f`.
        for (const auto& filha : f.ipm().filhas) todas.push_back(&filha);
        PastaTemporaria outra;
        const fs::path junto = outra.caminho();
        ExportacaoPst de_uma_vez{*f.leitor, formato, 0, {}, {}, 4};
        NomesUsados usados_junto;
        ASSERT_TRUE(exportar_pastas(de_uma_vez, todas, junto, usados_junto));
        EXPECT_EQ(de_uma_vez.contagem.salvas, 12u);
        EXPECT_EQ(de_uma_vez.contagem.ilegiveis, 1u);
        EXPECT_TRUE(teste::arvore(junto) == teste::arvore(destino));
        if (eml) {
            const fs::path numeracao = destino / "Numera\xC3\xA7\xC3\xA3o";
            for (const char* nome : {"00001 um.eml", "00002 dois.eml", "00003 tres.eml"}) {
                EXPECT_TRUE(fs::is_regular_file(numeracao / nome)) << nome;
            }
            EXPECT_TRUE(fs::is_regular_file(destino / "Caixa" / "00001 Oi.eml"));
            // The message took the name "00001 Oi.eml" first, so the subfolder with the same name
            // gets the suffix.
            EXPECT_TRUE(fs::is_directory(destino / "Caixa" / "00001 Oi.eml (2)"));
            // "Inbox" came first. Names that differ only in case count as equal, since some file
            // systems could not hold both.
            EXPECT_TRUE(fs::is_directory(destino / "INBOX (2)"));
            // CON is a device name on Windows and cannot be a file name there.
            EXPECT_TRUE(fs::is_directory(destino / "CON_"));
        } else {
            EXPECT_TRUE(fs::is_regular_file(destino / "Caixa"));
            EXPECT_TRUE(fs::is_directory(destino / "Caixa.sbd"));
            EXPECT_TRUE(fs::is_regular_file(destino / "Caixa.sbd" / "00001 Oi.eml"));
            // The plain name already belongs to the folder with the children of "Caixa", so the
            // mail folder really called "Caixa.sbd" has to step aside.
            EXPECT_TRUE(fs::is_regular_file(destino / "Caixa.sbd (2)"));
            // "Inbox" has no subfolders, so no companion folder is made for it.
            EXPECT_FALSE(fs::exists(destino / "Inbox.sbd"));
        }
    }
    EXPECT_EQ(teste::julgar(manifesto, tmp.caminho()), "");
}

TEST(ExportarPasta, LinhaFromDoMbox) {
    Loja l;
    l.caixa("Caixa", IPM);
    l.pasta(pst::NID_RAIZ, std::nullopt, pst::NID_RAIZ, {IPM}, {});
    l.pasta(IPM, "IPM_SUBTREE", pst::NID_RAIZ, {nid_pasta(0)}, {});
    // A PT_SYSTIME value counts steps of 100 nanoseconds since 1601, stored with the low byte
    // first.
    const auto systime = [](uint64_t ft) { return pst::teste::le<uint64_t>(ft); };
    // The first four test the sender: a 0x5D02 without "@" hides the good 0x5D01, and an address
    // with a blank or a non-ASCII byte cannot stand in the line. The other three test the date: a
    // 0x0E06 of the wrong type gives way to 0x0039, a zero time is a real date in 1601, and 0x3007
    // is used when it is the only one.
    const std::vector<std::vector<Prop>> mensagens = {
        {{0x5D02, pst::PT_UNICODE, utf16("sem-arroba")}, {0x5D01, pst::PT_UNICODE, utf16("bom@x")}},
        {{0x5D01, pst::PT_UNICODE, utf16("com espaco@x")}},
        {{0x0065, pst::PT_UNICODE, utf16("nbsp\xC2\xA0@x")}},
        {{0x0065, pst::PT_UNICODE, utf16("jos\xC3\xA9@x")}},
        {{0x5D01, pst::PT_UNICODE, utf16("ok@x")}, {0x0E06, pst::PT_LONG, pst::teste::le<uint32_t>(1)},
         {0x0039, pst::PT_SYSTIME, systime(133541212290000000ull)}},
        {{0x0E06, pst::PT_SYSTIME, systime(0)}},
        {{0x3007, pst::PT_SYSTIME, systime(133533436290000000ull)}},
    };
    std::vector<uint32_t> nids;
    for (size_t i = 0; i < mensagens.size(); ++i) {
        nids.push_back(nid_mensagem(static_cast<int>(i)));
        l.g.no_com_dados(nids.back(), pc(mensagens[i]), nid_pasta(0));
    }
    l.pasta(nid_pasta(0), "Caixa", IPM, {}, nids);
    const auto g = l.g.gerar();
    const auto leitor = pst::abrir_pst(g.vista());
    ASSERT_TRUE(leitor);
    PastaTemporaria tmp;
    ExportacaoPst contexto{*leitor, FormatoExportacao::Mbox, 0, {}, {}};
    NomesUsados usados;
    ASSERT_TRUE(exportar_pasta(contexto, pst::pasta_por_nid(IPM, leitor->raiz)->filhas[0], tmp.caminho(), usados));
    std::vector<std::string> linhas;
    std::istringstream texto(correio::teste::ler_texto(tmp.caminho() / "Caixa"));
    for (std::string linha; std::getline(texto, linha);) {
        // The blank after "From" leaves out the "From:" header, so only the lines that open an
        // entry are collected.
        if (linha.starts_with("From ")) linhas.push_back(linha);
    }
    // MAILER-DAEMON stands for a sender that cannot be used, and the first day of 2001 for a
    // message with no date at all. The fifth case keeps both its address and its date.
    EXPECT_EQ(linhas, (std::vector<std::string>{
                          "From MAILER-DAEMON Mon Jan  1 00:00:00 2001",
                          "From MAILER-DAEMON Mon Jan  1 00:00:00 2001",
                          "From MAILER-DAEMON Mon Jan  1 00:00:00 2001",
                          "From MAILER-DAEMON Mon Jan  1 00:00:00 2001",
                          "From ok@x Tue Mar  5 14:07:09 2024",
                          "From MAILER-DAEMON Mon Jan  1 00:00:00 1601",
                          "From MAILER-DAEMON Sun Feb 25 14:07:09 2024",
                      }));
}

// Attachment data of a megabyte or more goes from the file straight into the
// output as the message is written; the files hold what the message read whole
// and written at once gives: two such attachments around a small one, lines
// that must be quoted in the MBOX entry before and after them, a body that
// ends on a line's end and one that ends mid-line.
TEST(ExportarPasta, AnexosGrandesSaemDoArquivoComoOsOutros) {
    using pst::teste::Vetor;
    constexpr size_t BLOCO = 8176;  // the data a Unicode block holds
    Loja l;
    l.caixa("Caixa", IPM);
    l.pasta(pst::NID_RAIZ, std::nullopt, pst::NID_RAIZ, {IPM}, {});
    l.pasta(IPM, "IPM_SUBTREE", pst::NID_RAIZ, {nid_pasta(0)}, {});
    auto& g = l.g;
    const uint32_t msg = nid_mensagem(0);
    const std::vector<uint32_t> anexos = {0x8025, 0x8045, 0x8065};
    // The first is 1144659 bytes and the third 1054728, both above the 1048576 of a megabyte, with
    // 700 well below. The first ends 42 bytes into a base64 line of 57, and 19 bytes into its last
    // block.
    const size_t tamanhos[] = {BLOCO * 140 + 19, 700, 57 * 18504};  // the last ends a base64 line
    std::vector<pst::teste::EntradaSl> subnos_msg = {{pst::NID_TABELA_ANEXOS, g.bloco(pst::teste::tabela_de_ids(anexos)), 0}};
    for (size_t a = 0; a < anexos.size(); ++a) {
        Vetor dados(tamanhos[a]);
        for (size_t i = 0; i < dados.size(); ++i) dados[i] = static_cast<std::byte>((i * 131 + a * 7) >> 3);
        std::vector<uint64_t> blocos;
        // Cuts the data into blocks that are full except perhaps the last: 141 for the first
        // attachment, one for the second and 130 for the third.
        for (size_t i = 0; i < dados.size(); i += BLOCO) {
            const size_t fim = std::min(dados.size(), i + BLOCO);
            blocos.push_back(g.bloco(Vetor(dados.begin() + static_cast<std::ptrdiff_t>(i),
                                           dados.begin() + static_cast<std::ptrdiff_t>(fim))));
        }
        const uint32_t sub = 0x8C61 + 0x20 * static_cast<uint32_t>(a);
        // Data that fits in one block is referred to directly; more blocks need an xblock that
        // lists them in order.
        const uint64_t arvore = blocos.size() == 1 ? blocos[0] : g.xblock(blocos);
        const uint64_t bid_anexo = g.bloco(pc({{0x3705, pst::PT_LONG, pst::teste::le<uint32_t>(1)},
                                               {0x3701, pst::PT_BINARY, {}, sub},
                                               {0x3707, pst::PT_UNICODE, utf16("a" + std::to_string(a) + ".bin")}}));
        subnos_msg.push_back({anexos[a], bid_anexo, g.slblock({{sub, arvore, 0}})});
    }
    g.no_com_dados(msg,
                   pc({{0x0037, pst::PT_UNICODE, utf16("grande")},
                       {0x1000, pst::PT_UNICODE, utf16("From the start\r\n>From quoted\r\nend")}}),
                   nid_pasta(0), g.slblock(subnos_msg));
    l.pasta(nid_pasta(0), "Caixa", IPM, {}, {msg});
    const auto gerado = g.gerar();
    const auto leitor = pst::abrir_pst(gerado.vista());
    ASSERT_TRUE(leitor);
    const auto inteira = pst::ler_mensagem_por_nid(*leitor, msg);
    ASSERT_TRUE(inteira);
    ASSERT_EQ(inteira->anexos.size(), 3u);
    // The reference: the message read whole and written in one go, which both formats below must
    // equal byte for byte.
    const std::string eml = escrever_eml(*inteira);
    for (auto formato : {FormatoExportacao::Mbox, FormatoExportacao::Eml}) {
        SCOPED_TRACE(formato == FormatoExportacao::Mbox ? "mbox" : "eml");
        PastaTemporaria tmp;
        ExportacaoPst contexto{*leitor, formato, 0, {}, {}};
        NomesUsados usados;
        ASSERT_TRUE(exportar_pasta(contexto, pst::pasta_por_nid(IPM, leitor->raiz)->filhas[0], tmp.caminho(), usados));
        EXPECT_EQ(contexto.contagem.salvas, 1u);
        if (formato == FormatoExportacao::Eml) {
            EXPECT_EQ(correio::teste::ler_texto(tmp.caminho() / "Caixa" / "00001 grande.eml"), eml);
        } else {
            // With no sender and no date in the message, the entry opens with the default line.
            // The rest comes from the copying form, which quotes the "From " lines.
            std::string entrada = "From MAILER-DAEMON Mon Jan  1 00:00:00 2001\n";
            acrescentar_entrada_mbox(eml, entrada);
            EXPECT_EQ(correio::teste::ler_texto(tmp.caminho() / "Caixa"), entrada);
        }
    }
}

// A write error stops the export with that error; only what reached the file counts as saved.
TEST(ExportarPasta, ErroDeEscritaParaAExportacao) {
    for (auto formato : {FormatoExportacao::Mbox, FormatoExportacao::Eml}) {
        Loja l;
        l.caixa("Caixa", IPM);
        l.pasta(pst::NID_RAIZ, std::nullopt, pst::NID_RAIZ, {IPM}, {});
        l.pasta(IPM, "IPM_SUBTREE", pst::NID_RAIZ, {nid_pasta(0)}, {});
        // Under the limit of 4096 bytes set below, the first message fits and the second cannot.
        // The third would fit in a file of its own, so a count of one also shows that the EML
        // export stopped instead of skipping the failure.
        const std::vector<std::string> corpos = {"curto", std::string(6000, 'g'), "curto"};
        std::vector<uint32_t> nids;
        for (size_t i = 0; i < corpos.size(); ++i) {
            nids.push_back(nid_mensagem(static_cast<int>(i)));
            l.g.no_com_dados(nids.back(), pc({{0x1000, pst::PT_STRING8, pst::teste::bytes_de(corpos[i])}}), nid_pasta(0));
        }
        l.pasta(nid_pasta(0), "Caixa", IPM, {}, nids);
        const auto g = l.g.gerar();
        const auto leitor = pst::abrir_pst(g.vista());
        ASSERT_TRUE(leitor);
        PastaTemporaria tmp;

        // The file-size limit stands in for a full disk, in a child so the test process keeps its limits.
        const pid_t filho = ::fork();
        ASSERT_GE(filho, 0);
        if (filho == 0) {
            // Going past the limit raises this signal, which by default ends the process. Ignored,
            // it lets the write fail with EFBIG, and that is the error the export must report.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limite{4096, 4096};
            ::setrlimit(RLIMIT_FSIZE, &limite);
            ExportacaoPst contexto{*leitor, formato, 0, {}, {}};
            NomesUsados usados;
            const auto r = exportar_pasta(contexto, pst::pasta_por_nid(IPM, leitor->raiz)->filhas[0], tmp.caminho(), usados);
            // The child reports through its exit status: the messages saved times two, plus one
            // when the error is the expected one. It leaves with _exit, so no destructor runs and
            // the folder is still there for the parent to remove.
            const bool efbig = !r && r.erro() == std::errc::file_too_large;
            ::_exit(static_cast<int>(contexto.contagem.salvas * 2 + (efbig ? 1 : 0)));
        }
        int estado = 0;
        ::waitpid(filho, &estado, 0);
        ASSERT_TRUE(WIFEXITED(estado));
        // One message saved and the right error: status 3.
        EXPECT_EQ(WEXITSTATUS(estado), 1 * 2 + 1) << (formato == FormatoExportacao::Mbox ? "mbox" : "eml");
    }
}

// Each folder is made relative to its parent's descriptor: depth has no path-length limit.
TEST(ExportarPasta, ArvoreMuitoFunda) {
    // An empty reader is enough, because the folders built below list no messages.
    pst::LeitorPst leitor;
    pst::PastaLida raiz;
    // Points at the folder being filled. Each `filhas` gets a single element and does not grow
    // again, so the pointer stays valid while the tree deepens.
    pst::PastaLida* atual = &raiz;
    for (int nivel = 0; nivel < 40; ++nivel) {
        // Forty names of 200 bytes make a path of more than 8000 bytes, beyond the 4096 that Linux
        // takes in one call.
        atual->propriedades.push_back(teste::texto(PR_DISPLAY_NAME, std::string(200, 'p')));
        atual->nid = nid_pasta(nivel);
        atual->filhas.emplace_back();
        atual = &atual->filhas.back();
    }
    atual->propriedades.push_back(teste::texto(PR_DISPLAY_NAME, "fundo"));
    for (auto formato : {FormatoExportacao::Mbox, FormatoExportacao::Eml}) {
        PastaTemporaria tmp;
        ExportacaoPst contexto{leitor, formato, 0, {}, {}};
        NomesUsados usados;
        const auto r = exportar_pasta(contexto, raiz, tmp.caminho(), usados);
        // The error is read only when there is one, since the message on the right is built from a
        // failed result.
        EXPECT_TRUE(r) << (r ? "" : r.erro().message());
    }
}

TEST(ExportarPasta, DestinoInexistenteFalha) {
    pst::LeitorPst leitor;
    ExportacaoPst contexto{leitor, FormatoExportacao::Mbox, 0, {}, {}};
    NomesUsados usados;
    // The destination must already exist: the export does not create it, and the system's own
    // error comes back unchanged.
    const auto r = exportar_pasta(contexto, pst::PastaLida{}, "/nao/existe/mesmo", usados);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.erro(), std::errc::no_such_file_or_directory);
}

}  // namespace
}  // namespace correio::exportacao
