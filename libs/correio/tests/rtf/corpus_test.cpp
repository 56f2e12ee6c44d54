// The compressed RTF of every message of the corpus files (attached messages
// included) against what pffexport, an independent reader, wrote for them:
// dados/rtf/<file>.sha256 holds the sorted SHA-256 of each Message.rtf it
// exported, less the NUL it appends. It skips some item kinds (contacts,
// lists), so each of its documents must be among ours, not the reverse.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "correio/pst/leitor.hpp"
#include "correio/pst/mensagem.hpp"
#include "correio/rtf/comprimido.hpp"
#include "correio/rtf/corpo.hpp"

namespace correio::rtf {
namespace {

namespace fs = std::filesystem;

std::vector<std::byte> ler_arquivo(const fs::path& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    std::vector<char> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<std::byte> r(b.size());
    std::transform(b.begin(), b.end(), r.begin(), [](char c) { return static_cast<std::byte>(c); });
    return r;
}

std::string sha256(std::span<const std::byte> dados) {
    unsigned char d[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(dados.data(), dados.size(), d, &n, EVP_sha256(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string s;
    for (unsigned i = 0; i < n; ++i) {
        s.push_back(hex[d[i] >> 4]);
        s.push_back(hex[d[i] & 15]);
    }
    return s;
}

void coletar(const pst::MensagemPst& mensagem, std::vector<std::string>& rtfs) {
    if (const auto* p = pst::primeira_propriedade(mensagem.propriedades, PR_RTF_COMPRESSED)) {
        if (const auto rtf = rtf_descomprimido(p->valor)) rtfs.push_back(sha256(*rtf));
    }
    // The whole body decoder runs over every real message as well, under the sanitizers.
    (void)corpo_da_mensagem(mensagem.propriedades);
    for (const auto& anexo : mensagem.anexos) {
        if (anexo.embutida) coletar(*anexo.embutida, rtfs);
    }
}

class RtfDoCorpus : public testing::TestWithParam<const char*> {};

TEST_P(RtfDoCorpus, IgualAoQueOLeitorIndependenteExtraiu) {
    const std::string nome = GetParam();
    const fs::path pasta = fs::path(QUORIX_CORPUS) / "pst";
    fs::path arquivo;
    for (const char* ext : {".pst", ".ost"}) {
        if (fs::exists(pasta / (nome + ext))) arquivo = pasta / (nome + ext);
    }
    if (arquivo.empty()) GTEST_SKIP() << "corpus file missing: " << nome;

    std::ifstream esperados_arquivo(fs::path(QUORIX_DADOS_TESTE) / "rtf" / (nome + ".sha256"));
    std::vector<std::string> esperados{std::istream_iterator<std::string>(esperados_arquivo), {}};
    ASSERT_FALSE(esperados.empty());

    const auto bytes = ler_arquivo(arquivo);
    const auto leitor = pst::abrir_pst(bytes);
    ASSERT_TRUE(leitor.has_value());
    std::vector<uint32_t> nids;
    pst::percorrer_pastas(leitor->raiz, nids);
    std::vector<std::string> nossos;
    for (const uint32_t nid : nids) {
        if (const auto mensagem = pst::ler_mensagem_por_nid(*leitor, nid)) coletar(*mensagem, nossos);
    }
    std::sort(nossos.begin(), nossos.end());
    std::vector<std::string> faltam;
    std::set_difference(esperados.begin(), esperados.end(), nossos.begin(), nossos.end(), std::back_inserter(faltam));
    EXPECT_TRUE(faltam.empty()) << faltam.size() << " of " << esperados.size() << " documents differ or are missing";
}

INSTANTIATE_TEST_SUITE_P(Corpus, RtfDoCorpus,
                         testing::Values("aspose-net__Chunks-Test_part1", "aspose-net__Outlook_1",
                                         "aspose-net__SampleOstFile",
                                         "hughbe__hughbe_Outlook", "pst2john__2003_high-encryption_quickquick",
                                         "pst2john__97_outlook_pass12345", "pstsdk__submessage",
                                         "rubymsg__attachAndInline", "rubymsg__msgInMsg"));

}  // namespace
}  // namespace correio::rtf
