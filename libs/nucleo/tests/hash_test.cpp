/*
 * Checks file digests, the sorting of paths that cannot serve as an original, the wording of the
 * resulting errors and the cleaning of path bytes into valid UTF-8. Digests are judged against an
 * outside program, against fixed values and, for the threaded variant, against the direct call.
 * Failures are compared with system error codes or with the kind of cause the error holds. Scratch
 * files live in a temporary folder object local to each test, while the language test changes the
 * current language and sets pt-BR again at its end.
 */
#include "nucleo/hash.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "nucleo/erro.hpp"
#include "nucleo/idioma.hpp"
#include "pasta_temporaria.hpp"

namespace nucleo {
namespace {

using teste::PastaTemporaria;

// sha256sum is the independent judge of the digest.
std::string sha256sum(const std::filesystem::path& caminho) {
    // The single quotes keep a path with spaces as one shell argument.
    const std::string comando = "sha256sum '" + caminho.string() + "'";
    std::FILE* saida = ::popen(comando.c_str(), "r");
    if (saida == nullptr) return {};
    // Holds the 64 hex digits and the start of the path that follows them; a longer line is cut by
    // fgets, which does no harm because only the digits are used.
    char linha[128] = {};
    const bool leu = std::fgets(linha, sizeof linha, saida) != nullptr;
    ::pclose(saida);
    // No output gives an empty string, which cannot equal a real digest, so a failed run of the
    // tool fails the comparison instead of passing it.
    return leu ? std::string(linha, 64) : std::string{};
}

std::string conteudo_de(size_t tamanho) {
    std::string conteudo(tamanho, '\0');
    // The i / 7 term stretches the repeat from 256 bytes to 896, so misplaced pieces are more
    // likely to change the digest. Byte 1 is 131; byte 7 is 917 + 1 = 918, which the mask cuts to
    // 150.
    for (size_t i = 0; i < tamanho; ++i) conteudo[i] = static_cast<char>((i * 131 + i / 7) & 0xFF);
    return conteudo;
}

TEST(HashArquivo, ConfereComSha256sumNasBordasDoPedaco) {
    PastaTemporaria pasta;
    // Covers no data, a single byte, one byte either side of a full piece, and two full pieces
    // followed by a short one of 3 bytes.
    for (size_t tamanho : {size_t{0}, size_t{1}, PEDACO_HASH - 1, PEDACO_HASH, PEDACO_HASH + 1, 2 * PEDACO_HASH + 3}) {
        SCOPED_TRACE(tamanho);
        const auto caminho = pasta.escrever("dados.bin", conteudo_de(tamanho));
        const auto resumo = hash_arquivo(caminho);
        ASSERT_TRUE(resumo.ok()) << resumo.erro().message();
        EXPECT_EQ(*resumo, sha256sum(caminho));
    }
}

// An empty file must be hashed, not refused. The constant is the SHA-256 of zero bytes, so this
// check does not depend on the sha256sum program.
TEST(HashArquivo, VazioTemODigestoConhecido) {
    PastaTemporaria pasta;
    const auto resumo = hash_arquivo(pasta.escrever("vazio", ""));
    ASSERT_TRUE(resumo.ok());
    EXPECT_EQ(*resumo, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(HashArquivo, ArquivoDoAcervo) {
    // QUORIX_CORPUS has to expand to a string literal, because it is joined to the rest of the
    // path by adjacency.
    const std::filesystem::path caminho = QUORIX_CORPUS "/pst/hughbe__Outlook98Backup.pst";
    const auto resumo = hash_arquivo(caminho);
    ASSERT_TRUE(resumo.ok());
    EXPECT_EQ(*resumo, "31ed8bcecb02e36980d1c9fa25f8c1d000c6f6ac2d9675c433804711c961c159");
}

TEST(HashArquivo, FalhasDevolvemOErroDoSistema) {
    PastaTemporaria pasta;
    // The link points to its own name, so following it never ends and the system answers ELOOP.
    std::filesystem::create_symlink("laco", pasta / "laco");
    ASSERT_EQ(::mkfifo((pasta / "fila").c_str(), 0600), 0);

    struct Caso {
        const char* nome;
        int esperado;
    };
    const Caso casos[] = {
        {"nao-existe", ENOENT},
        {".", EISDIR},
        {"laco", ELOOP},
        // A FIFO would block the open or pass for an empty file.
        {"fila", ENODEV},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const auto resumo = hash_arquivo(pasta / caso.nome);
        ASSERT_FALSE(resumo.ok());
        EXPECT_EQ(resumo.erro(), erro_do_sistema(caso.esperado));
    }
}

// Root may read a file whatever its mode, so the call goes through sem_privilegios. The lambda
// returns 0 if hashing succeeds, which would then fail against EACCES.
TEST(HashArquivo, ArquivoSemPermissaoDeLeitura) {
    PastaTemporaria pasta;
    const auto caminho = pasta.escrever("fechado", "x");
    std::filesystem::permissions(caminho, std::filesystem::perms::none);
    const int erro = teste::sem_privilegios([&] {
        const auto resumo = hash_arquivo(caminho);
        return resumo.ok() ? 0 : resumo.erro().value();
    });
    EXPECT_EQ(erro, EACCES);
}

// The digest on its own thread gives what hash_arquivo gives, failures
// included, and says whether the file was written while it ran.
TEST(HashAoLado, IgualAoDigestoDireto) {
    PastaTemporaria pasta;
    const auto caminho = pasta.escrever("dados.bin", conteudo_de(3 * PEDACO_HASH + 5));
    // The first target takes the success path through several pieces, the second the failure path.
    for (const auto& alvo : {caminho, pasta / "nao-existe"}) {
        SCOPED_TRACE(alvo.string());
        HashAoLado lado{alvo};
        const auto& resumo = lado.esperar();
        EXPECT_TRUE(lado.pronto());
        const auto direto = hash_arquivo(alvo);
        // Must be an ASSERT: the branch below dereferences both results on the strength of it.
        ASSERT_EQ(resumo.hash.ok(), direto.ok());
        if (direto.ok()) {
            EXPECT_EQ(*resumo.hash, *direto);
            EXPECT_TRUE(resumo.estavel);
        } else {
            EXPECT_EQ(resumo.hash.erro(), direto.erro());
        }
        // A second wait must hand back the very same object, so the reference taken above stays
        // good and the result is not replaced.
        EXPECT_EQ(&lado.esperar(), &resumo);
    }
}

TEST(ConferirOriginal, DistingueAusenteDeIlegivelEDeNaoArquivo) {
    PastaTemporaria pasta;
    const auto arquivo = pasta.escrever("caixa.pst", "12345");
    std::filesystem::create_symlink("laco", pasta / "laco");

    const auto bom = conferir_original(arquivo);
    ASSERT_TRUE(bom.ok());
    // On success the value is the file's size in bytes: "12345" gives 5.
    EXPECT_EQ(*bom, 5u);

    // The order must match the alternatives of the error's cause, since the enum value is compared
    // with the variant's index below.
    enum class Tipo { NaoEncontrado, NaoEArquivo, Leitura };
    struct Caso {
        std::filesystem::path caminho;
        Tipo esperado;
    };
    // A path that goes through a regular file counts as not found, like a missing name. The
    // 300-character name is over the usual limit of 255, so the lookup itself fails and it counts
    // as a read error.
    const Caso casos[] = {
        {pasta / "nao-existe.pst", Tipo::NaoEncontrado},
        {arquivo / "dentro", Tipo::NaoEncontrado},
        {pasta.caminho(), Tipo::NaoEArquivo},
        // The entry is there but its status cannot be read: not "not found".
        {pasta / "laco", Tipo::Leitura},
        {pasta / std::string(300, 'n'), Tipo::Leitura},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caminho.string());
        const auto resultado = conferir_original(caso.caminho);
        ASSERT_FALSE(resultado.ok());
        EXPECT_EQ(resultado.erro().causa().index(), static_cast<size_t>(caso.esperado));
    }

    // A folder that may not be searched: the file may well be there, so not "not found".
    const auto fechada = pasta / "fechada";
    std::filesystem::create_directory(fechada);
    pasta.escrever("fechada/caixa.pst", "x");
    std::filesystem::permissions(fechada, std::filesystem::perms::owner_all);
    // The lambda folds the outcome into one number: 100 for success, 101 for another kind of
    // error, otherwise the system error code. A failing run thus shows which way it went.
    const int tipo = teste::sem_privilegios([&] {
        const auto resultado = conferir_original(fechada / "caixa.pst");
        if (resultado.ok()) return 100;
        const auto* leitura = std::get_if<ErroNucleo::Leitura>(&resultado.erro().causa());
        return leitura != nullptr ? leitura->erro.value() : 101;
    });
    EXPECT_EQ(tipo, EACCES);
}

// The errors are built before the language is set, and the same object then reads in Portuguese
// and in English, so the text must be made on each call and not stored in the error.
TEST(ErroNucleo, TextoNoIdiomaDoMomentoDaExibicao) {
    const std::string antes(64, 'a'), depois(64, 'b');
    const ErroNucleo mudou{ErroNucleo::OriginalMudou{antes, depois}};
    const ErroNucleo ausente{ErroNucleo::NaoEncontrado{"/tmp/caixa.pst"}};
    const ErroNucleo pasta{ErroNucleo::NaoEArquivo{"/tmp"}};
    const ErroNucleo leitura{ErroNucleo::Leitura{erro_do_sistema(EIO)}};

    definir_idioma_atual("pt-BR");
    EXPECT_EQ(mudou.texto(), traduzir("erro-original-mudou", {{"antes", antes}, {"depois", depois}}));
    // Comparing with traduzir alone would also pass if both sides gave back the bare id, so part
    // of the real sentence and both digests are looked for as well.
    EXPECT_NE(mudou.texto().find("o original mudou durante o trabalho"), std::string::npos);
    EXPECT_NE(mudou.texto().find(antes), std::string::npos);
    EXPECT_NE(mudou.texto().find(depois), std::string::npos);
    EXPECT_EQ(ausente.texto(), traduzir("erro-nao-encontrado", {{"caminho", "/tmp/caixa.pst"}}));
    EXPECT_EQ(pasta.texto(), traduzir("erro-nao-e-arquivo", {{"caminho", "/tmp"}}));
    EXPECT_EQ(leitura.texto(), traduzir("erro-leitura", {{"erro", texto_do_erro(erro_do_sistema(EIO))}}));

    definir_idioma_atual("en");
    EXPECT_EQ(mudou.texto(), traduzir_em("en", "erro-original-mudou", {{"antes", antes}, {"depois", depois}}));
    definir_idioma_atual("pt-BR");
}

// Each byte that is not part of a valid sequence becomes one U+FFFD (EF BF BD): the three bytes of
// the surrogate give three, the two of the overlong slash give two. A valid four-byte character
// passes unchanged. When adding cases, note that a \x escape swallows every hex digit after it, so
// the character that follows must not be one.
TEST(TextoDoCaminho, BytesQueNaoSaoUtf8ViramSubstituto) {
    struct Caso {
        std::string bytes;
        std::string esperado;
    };
    const Caso casos[] = {
        {"/caixa/relatório.pst", "/caixa/relatório.pst"},
        {"/a\xFFz", "/a\xEF\xBF\xBDz"},
        {"/a\xC3", "/a\xEF\xBF\xBD"},              // cut short at the end
        {"/\xED\xA0\x80", "/\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // an encoded surrogate
        {"/\xC0\xAF", "/\xEF\xBF\xBD\xEF\xBF\xBD"},  // overlong slash
        {"/\xF0\x9F\x93\xA7", "/\xF0\x9F\x93\xA7"},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(texto_do_caminho(caso.bytes), caso.esperado);
    }
}

}  // namespace
}  // namespace nucleo
