// The bodies of every message of the corpus files (attached messages included)
// against what pffexport, an independent reader, wrote for them. dados/rtf
// holds, per file, the sorted SHA-256 of each Message.rtf it exported (less
// the NUL it appends) and of each Message.html (less trailing NULs). It skips
// some item kinds (contacts, lists), so each of its documents must be among
// ours, not the reverse.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "correio/pst/leitor.hpp"
#include "correio/pst/mensagem.hpp"
#include "correio/rtf/comprimido.hpp"
#include "correio/pst/corpo.hpp"
#include "comum/arquivos.hpp"

namespace correio::pst {
namespace {

namespace fs = std::filesystem;

struct Documentos {
    std::vector<std::string> rtf;
    std::vector<std::string> html;  // HTML that PR_HTML gave
};

void coletar(const MensagemPst& mensagem, Documentos& docs) {
    if (const auto* p = primeira_propriedade(mensagem.propriedades, PR_RTF_COMPRESSED)) {
        if (const auto rtf = rtf::rtf_descomprimido(p->valor)) docs.rtf.push_back(teste::sha256_hex(*rtf));
    }
    const CorpoMensagem corpo = corpo_da_mensagem(mensagem.propriedades);
    if (corpo.html && primeira_propriedade(mensagem.propriedades, PR_HTML) != nullptr) {
        docs.html.push_back(teste::sha256_hex(corpo.html->dados));
    }
    for (const auto& anexo : mensagem.anexos) {
        if (anexo.embutida) coletar(*anexo.embutida, docs);
    }
}

// Each expected digest must be among ours (as many times as it is expected).
void conferir_contidos(const fs::path& fixture, std::vector<std::string> nossos) {
    std::ifstream arquivo(fixture);
    if (!arquivo) return;
    std::vector<std::string> esperados{std::istream_iterator<std::string>(arquivo), {}};
    std::sort(nossos.begin(), nossos.end());
    std::vector<std::string> faltam;
    std::set_difference(esperados.begin(), esperados.end(), nossos.begin(), nossos.end(), std::back_inserter(faltam));
    EXPECT_TRUE(faltam.empty()) << fixture.filename() << ": " << faltam.size() << " of " << esperados.size()
                                << " documents differ or are missing";
}

class CorpoDoCorpus : public testing::TestWithParam<const char*> {};

TEST_P(CorpoDoCorpus, IgualAoQueOLeitorIndependenteExtraiu) {
    const std::string nome = GetParam();
    const fs::path pasta = fs::path(QUORIX_CORPUS) / "pst";
    fs::path arquivo;
    for (const char* ext : {".pst", ".ost"}) {
        if (fs::exists(pasta / (nome + ext))) arquivo = pasta / (nome + ext);
    }
    if (arquivo.empty()) GTEST_SKIP() << "corpus file missing: " << nome;

    const auto bytes = teste::ler_arquivo(arquivo);
    const auto leitor = abrir_pst(bytes);
    ASSERT_TRUE(leitor.has_value());
    std::vector<uint32_t> nids;
    percorrer_pastas(leitor->raiz, nids);
    Documentos docs;
    for (const uint32_t nid : nids) {
        if (const auto mensagem = ler_mensagem_por_nid(*leitor, nid)) coletar(*mensagem, docs);
    }
    const fs::path dados = fs::path(QUORIX_DADOS_TESTE) / "rtf";
    conferir_contidos(dados / (nome + ".rtf.sha256"), docs.rtf);
    conferir_contidos(dados / (nome + ".html.sha256"), docs.html);
}

// pffexport writes empty RTF files for aspose-net__passwordprotectedPST (it
// refuses their CRC), so only its HTML is compared.
INSTANTIATE_TEST_SUITE_P(Corpus, CorpoDoCorpus,
                         testing::Values("aranetic__four_nesting_levels", "aspose-net__Chunks-Test_part1",
                                         "aspose-net__Outlook_1", "aspose-net__SampleOstFile",
                                         "aspose-net__passwordprotectedPST", "gopst__support",
                                         "hughbe__hughbe_Outlook", "pst2john__2003_high-encryption_quickquick",
                                         "pst2john__97_outlook_pass12345", "pstextractor__pstextractortestpdf@outlook.com",
                                         "pstsdk__sample1", "pstsdk__sample2", "pstsdk__submessage",
                                         "rubymsg__attachAndInline", "rubymsg__msgInMsg"));

}  // namespace
}  // namespace correio::pst
