// Twenty thousand messages filed in one folder: the contents table, the
// counts and the file past allocation interval 128 (its first FMap) all hold.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "comum/arquivos.hpp"
#include "correio/pst/escrita/copia.hpp"
#include "pst/escrita/parte.hpp"
#include "correio/pst/ltp/pc.hpp"
#include "correio/pst/ltp/tc.hpp"
#include "escrita/loja.hpp"

namespace correio::pst::escrita {
namespace {

namespace fs = std::filesystem;

// Writes straight through gravar_mensagem, with no source PST, then finishes the file and reads it
// back from disk. The same total is checked in the writer, the reader, the folder's contents table
// and its stored count, since each could go wrong alone.
TEST(Escala, VinteMilMensagensNumaPasta) {
    constexpr uint32_t MENSAGENS = 20000;
    const teste::PastaTemporaria pasta;
    const fs::path caminho = pasta / "escala.pst";
    nucleo::Descritor d(::open(caminho.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    ASSERT_TRUE(d.aberto());
    auto e = criar_escritor_em(SaidaPst::arquivo(std::move(d)), "Escala", std::nullopt);
    ASSERT_TRUE(e.ok());
    const uint32_t destino = criar_pasta_nova(*e, e->nid_ipm, {}, std::nullopt);
    // The key 1 stands for a source folder that exists only in this map; gravar_mensagem is given
    // the same 1 below and files the message in destino.
    const MapaDePastas mapa = {{1, destino}};
    for (uint32_t i = 0; i < MENSAGENS; ++i) {
        MensagemPst m;
        m.propriedades.push_back({texto_para_utf16("IPM.Note"), NomeId{0x001A}, PT_UNICODE});
        m.propriedades.push_back({texto_para_utf16("Mensagem " + std::to_string(i)), NomeId{0x0037}, PT_UNICODE});
        // The bodies alone come to 20,000 x 1,500 = 30,000,000 bytes, the bulk of the size the
        // interval check needs.
        m.propriedades.push_back({std::vector<std::byte>(1500, std::byte{'x'}), NomeId{0x1000}, PT_STRING8});
        std::vector<std::byte> flags(4, std::byte{0});
        // Every fourth message, starting with i = 0, has the read bit clear, which makes 5,000
        // unread. That is the MENSAGENS / 4 expected of the folder's unread count.
        flags[0] = std::byte{static_cast<uint8_t>(i % 4 == 0 ? 0 : 1)};
        m.propriedades.push_back({flags, NomeId{PR_MESSAGE_FLAGS}, PT_LONG});
        m.destinatarios.push_back({{texto_para_utf16("Ana"), NomeId{0x3001}, PT_UNICODE}});
        ASSERT_TRUE(gravar_mensagem(*e, mapa, 1, m).ok());
    }
    EXPECT_EQ(e->mensagens, MENSAGENS);
    auto finalizado = finalizar_pst(std::move(*e));
    ASSERT_TRUE(finalizado.ok()) << finalizado.erro().message();
    // A true value here would be an error. The output is closed before the file is read again by
    // its path.
    ASSERT_FALSE(finalizado->saida.fechar());
    EXPECT_GT(finalizado->tamanho, inicio_intervalo(129));

    const auto bytes = correio::teste::ler_arquivo(caminho);
    for (const auto& problema : auditar_pst(bytes)) ADD_FAILURE() << problema;
    const auto leitor = abrir_pst(bytes);
    ASSERT_TRUE(leitor.has_value());
    EXPECT_EQ(leitor->contagem.mensagens, MENSAGENS);
    const PastaLida* lida = pasta_por_nid(destino, leitor->raiz);
    ASSERT_NE(lida, nullptr);
    EXPECT_EQ(lida->mensagens.size(), MENSAGENS);
    const auto props = ler_propriedades_no(leitor->ndb, leitor->nomes, destino);
    ASSERT_TRUE(props.has_value());
    EXPECT_EQ(valor_inteiro(*primeira_propriedade(props->propriedades, PR_CONTENT_COUNT)), MENSAGENS);
    EXPECT_EQ(valor_inteiro(*primeira_propriedade(props->propriedades, PR_CONTENT_UNREAD)), MENSAGENS / 4);
    // The last row must be the last message written, "Mensagem 19999", so the table keeps the
    // order of filing up to its end.
    const auto ultima = ler_mensagem_por_nid(*leitor, lida->mensagens.back());
    ASSERT_TRUE(ultima.has_value());
    EXPECT_EQ(assunto_da_mensagem(ultima->propriedades), "Mensagem " + std::to_string(MENSAGENS - 1));

    if (teste::programa_presente("pffinfo")) {
        const auto juizo = teste::julgar("pffinfo", teste::entre_aspas(caminho));
        EXPECT_TRUE(juizo.limpo()) << juizo;
    }
    if (teste::programa_presente("lspst")) {
        const auto juizo = teste::julgar("lspst", teste::entre_aspas(caminho));
        EXPECT_TRUE(juizo.limpo()) << juizo;
        const auto linhas = teste::linhas_de(juizo.saida);
        // Every message here is an IPM.Note, so the lines that are not folders must match the
        // total exactly.
        const auto itens = std::count_if(linhas.begin(), linhas.end(),
                                         [](const std::string& l) { return !l.starts_with("Folder"); });
        EXPECT_EQ(static_cast<uint64_t>(itens), MENSAGENS);
    }
}

}  // namespace
}  // namespace correio::pst::escrita
