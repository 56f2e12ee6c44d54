// Shared by the tests of the new-PST writer: writers in memory, finished
// files read back by the store reader, and the independent readers as judges.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "correio/pst/escrita/auditoria.hpp"
#include "pst/escrita/escritor.hpp"
#include "pst/escrita/finalizar.hpp"
#include "correio/pst/leitor.hpp"
#include "escrita/pares.hpp"
#include "pasta_temporaria.hpp"

namespace correio::pst::escrita::teste {

inline EscritorPst escritor_em_memoria(std::optional<UidPst> uid_origem = std::nullopt,
                                       const std::string& nome = "Caixa nova") {
    auto escritor = criar_escritor_em(SaidaPst::memoria(), nome, uid_origem);
    if (!escritor) {
        ADD_FAILURE() << escritor.erro().message();
        std::abort();
    }
    return std::move(*escritor);
}

// A finished file and the store reader over it; the bytes outlive the reader.
struct PstLido {
    std::vector<std::byte> bytes;
    std::optional<LeitorPst> leitor;
    const LeitorPst& l() const { return *leitor; }
};

// Finishes the writer, audits the file and opens it with the store reader.
inline std::unique_ptr<PstLido> finalizar_e_ler(EscritorPst escritor) {
    auto finalizado = finalizar_pst(std::move(escritor));
    EXPECT_TRUE(finalizado.ok()) << finalizado.erro().message();
    if (!finalizado) return nullptr;
    auto lido = std::make_unique<PstLido>();
    lido->bytes = finalizado->saida.soltar_bytes();
    for (const auto& problema : auditar_pst(lido->bytes)) ADD_FAILURE() << problema;
    lido->leitor = abrir_pst(lido->bytes);
    EXPECT_TRUE(lido->leitor.has_value());
    if (!lido->leitor) return nullptr;
    EXPECT_EQ(lido->leitor->saude.paginas_ruins, 0u);
    EXPECT_FALSE(lido->leitor->saude.varredura);
    return lido;
}

using nucleo::teste::PastaTemporaria;

}  // namespace correio::pst::escrita::teste

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "comum/arquivos.hpp"
#include "correio/pst/escrita/copia.hpp"
#include "pst/escrita/mensagem.hpp"
#include "correio/pst/mensagem.hpp"

namespace correio::pst::escrita::teste {

// Items pffexport wrote outside attachments: one per folder item, of any kind.
inline uint64_t itens_do_pffexport(const std::filesystem::path& exportado) {
    static const std::vector<std::string> marcas = {"OutlookHeaders.txt", "Appointment.txt", "Meeting.txt",
                                                    "Contact.txt",        "Task.txt",        "Note.txt",
                                                    "Activity.txt",       "DistributionList.txt"};
    uint64_t itens = 0;
    std::error_code erro;
    for (auto it = std::filesystem::recursive_directory_iterator(exportado, erro);
         it != std::filesystem::recursive_directory_iterator(); it.increment(erro)) {
        if (it->path().filename() == "Attachments") {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_directory()) continue;
        for (const auto& marca : marcas) {
            if (std::filesystem::exists(it->path() / marca)) {
                ++itens;
                break;
            }
        }
    }
    return itens;
}

// Messages of a PST by the readers' view: every type-4 node whose parent is
// a folder, in NID order (the order the copy wrote them in).
inline std::vector<MensagemPst> mensagens_gravadas(const LeitorPst& leitor) {
    std::vector<MensagemPst> mensagens;
    for (const auto& [nid, no] : leitor.ndb.nos) {
        if (tipo_nid(nid) != NID_TIPO_MENSAGEM) continue;
        auto m = ler_mensagem_pst(leitor, nid, no.bidData, no.bidSub, 0);
        EXPECT_TRUE(m.has_value()) << std::hex << nid;
        if (m) mensagens.push_back(std::move(*m));
    }
    return mensagens;
}

// The messages a copy of this source keeps, in copy order.
inline std::vector<MensagemPst> mensagens_da_origem(const LeitorPst& leitor) {
    std::vector<MensagemPst> mensagens;
    const auto salvas = pastas_a_salvar(leitor);
    for (const auto& [chave, nid] : listar_mensagens(leitor.raiz)) {
        if (!salvas.contains(chave)) continue;
        if (auto m = ler_mensagem_por_nid(leitor, nid)) mensagens.push_back(std::move(*m));
    }
    return mensagens;
}

inline std::string descrever(const Propriedade& p) {
    std::ostringstream s;
    if (const auto id = p.nome.id_simples()) s << std::hex << "0x" << *id;
    else s << "nomeada";
    s << "/0x" << std::hex << p.tipo << " (" << std::dec << p.valor.size() << " bytes)";
    return s.str();
}

// Properties compare equal by name, type and bytes; a recipient or attachment
// row's PT_STRING8 may come back widened to PT_UNICODE under a Unicode column.
inline void comparar_propriedades(ListaPropriedades a, ListaPropriedades b, bool linha, const std::string& onde) {
    auto chave = [](const Propriedade& p) {
        std::ostringstream s;
        if (const auto id = p.nome.id_simples()) s << "i" << *id;
        else s << "n" << std::hash<NomePropriedade>{}(p.nome);
        return s.str();
    };
    auto ordenar = [&](ListaPropriedades& l) {
        std::stable_sort(l.begin(), l.end(), [&](const auto& x, const auto& y) { return chave(x) < chave(y); });
    };
    std::erase_if(a, [](const Propriedade& p) { return !tipo_gravavel(p.tipo); });  // left out by the writer
    for (auto& p : a) {
        // An empty object is written as an empty binary value.
        if (p.nome.id_simples() == PR_ATTACH_DATA_OBJ && p.tipo == PT_OBJECT && p.valor.empty()) p.tipo = PT_BINARY;
    }
    ordenar(a);
    ordenar(b);
    ASSERT_EQ(a.size(), b.size()) << onde;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].nome, b[i].nome) << onde << " " << descrever(a[i]);
        if (linha && a[i].tipo == PT_STRING8 && b[i].tipo == PT_UNICODE) {
            EXPECT_EQ(propriedade_para_texto(a[i]), propriedade_para_texto(b[i])) << onde << " " << descrever(a[i]);
            continue;
        }
        EXPECT_EQ(a[i].tipo, b[i].tipo) << onde << " " << descrever(a[i]);
        EXPECT_TRUE(a[i].valor == b[i].valor) << onde << " " << descrever(a[i]) << " vs " << descrever(b[i]);
    }
}

// The whole message as our reader sees it: properties, recipients, attachments
// and embedded messages, byte for byte but for the writer's documented rewrites.
inline void comparar_mensagens(const MensagemPst& origem, const MensagemPst& copia, const std::string& onde) {
    comparar_propriedades(origem.propriedades, copia.propriedades, false, onde);
    ASSERT_EQ(origem.destinatarios.size(), copia.destinatarios.size()) << onde;
    for (size_t i = 0; i < origem.destinatarios.size(); ++i) {
        comparar_propriedades(origem.destinatarios[i], copia.destinatarios[i], true,
                              onde + " destinatario " + std::to_string(i));
    }
    ASSERT_EQ(origem.anexos.size(), copia.anexos.size()) << onde;
    for (size_t i = 0; i < origem.anexos.size(); ++i) {
        const auto& a = origem.anexos[i];
        const auto& b = copia.anexos[i];
        const std::string aqui = onde + " anexo " + std::to_string(i);
        comparar_propriedades(a.propriedades, b.propriedades, false, aqui);
        ASSERT_EQ(a.embutida != nullptr, b.embutida != nullptr) << aqui;
        if (a.embutida) comparar_mensagens(*a.embutida, *b.embutida, aqui + " embutida");
    }
}

// SHA-256 of every attachment's data, embedded messages' too, in order.
inline std::vector<std::string> digests_dos_anexos(const MensagemPst& m) {
    std::vector<std::string> digests;
    for (const auto& a : m.anexos) {
        if (const auto* dados = primeira_propriedade(a.propriedades, PR_ATTACH_DATA_OBJ)) {
            digests.push_back(correio::teste::sha256_hex(dados->valor));
        }
        if (a.embutida) {
            const auto dentro = digests_dos_anexos(*a.embutida);
            digests.insert(digests.end(), dentro.begin(), dentro.end());
        }
    }
    return digests;
}

}  // namespace correio::pst::escrita::teste
