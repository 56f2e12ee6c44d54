#include "mensagem.hpp"

#include <algorithm>

#include "correio/bin/escritor.hpp"
#include "correio/bin/leitor.hpp"
#include "correio/codificacao.hpp"
#include "erro.hpp"
#include "escritor.hpp"
#include "nomes.hpp"
#include "correio/pst/corpo.hpp"
#include "correio/rtf/pagina_de_codigo.hpp"

namespace correio::pst::escrita {

namespace {

inline constexpr uint32_t NID_DADOS_ANEXO = 0x801F;  // attachment data kept as an object
inline constexpr uint32_t INDICE_APOS_DADOS_ANEXO = 1025;

const PropriedadeNova* primeira(std::span<const PropriedadeNova> propriedades, uint16_t id) {
    const auto achada =
        std::find_if(propriedades.begin(), propriedades.end(), [&](const PropriedadeNova& p) { return p.id == id; });
    return achada == propriedades.end() ? nullptr : &*achada;
}

std::vector<std::byte> le32(uint32_t valor) {
    std::vector<std::byte> bytes;
    bin::acrescentar<uint32_t>(bytes, valor);
    return bytes;
}

// A PT_STRING8 value as UTF-16LE: the bytes up to the first NUL, decoded by
// the code page (windows-1252 for one that names no single-byte or multi-byte
// encoding of 8-bit strings).
std::vector<std::byte> alargar_texto(std::span<const std::byte> valor, std::optional<uint32_t> pagina) {
    const auto fim = std::find(valor.begin(), valor.end(), std::byte{0});
    const auto bytes = valor.first(static_cast<size_t>(fim - valor.begin()));
    Codificacao codificacao = pagina ? rtf::codificacao_da_pagina(*pagina) : WINDOWS_1252;
    if (codificacao == UTF_16LE || codificacao == UTF_16BE) codificacao = WINDOWS_1252;
    return texto_para_utf16(decodificar(codificacao, bytes));
}

uint64_t tamanho_total(const Pedacos& pedacos) {
    uint64_t total = 0;
    for (const auto& pedaco : pedacos) total += pedaco.size();
    return total;
}

struct Montagem {
    // The writer, whose map takes new names and whose counter numbers embedded
    // messages; or none, building from a molde's names alone.
    EscritorPst* escritor;
    const IndiceNomes* nomes_conhecidos;
    std::span<const uint32_t> colunas_destinatarios;
    std::span<const uint32_t> colunas_anexos;
    uint64_t tipos_invalidos = 0;
    uint64_t colunas_descartadas = 0;

    explicit Montagem(EscritorPst& e)
        : escritor(&e), nomes_conhecidos(nullptr), colunas_destinatarios(e.colunas_destinatarios),
          colunas_anexos(e.colunas_anexos) {}
    explicit Montagem(const MoldeMensagem& molde)
        : escritor(nullptr), nomes_conhecidos(&molde.nomes), colunas_destinatarios(molde.colunas_destinatarios),
          colunas_anexos(molde.colunas_anexos) {}

    // The source list gives its values up: a long one is moved on, never copied.
    std::vector<PropriedadeNova> converter(ListaPropriedades& origem) {
        auto propriedades = (escritor != nullptr ? converter_propriedades(escritor->nomes, std::move(origem))
                                                 : converter_propriedades(*nomes_conhecidos, std::move(origem)))
                                .propriedades;
        tipos_invalidos += static_cast<uint64_t>(
            std::erase_if(propriedades, [](const PropriedadeNova& p) { return !tipo_gravavel(p.tipo); }));
        return propriedades;
    }

    ResultadoLtp<NoMontado> mensagem(MensagemPst& origem, std::span<const ColunaTc> colunas_linha = {}) {
        auto propriedades = converter(origem.propriedades);
        const auto pagina = pagina_da_mensagem(propriedades);

        NoMontado no;
        if (!colunas_linha.empty()) no.linha = linha_da_tabela(colunas_linha, propriedades, pagina);
        auto destinatarios = tabela_de_destinatarios(origem, pagina);
        if (!destinatarios) return nucleo::falha(destinatarios.erro());
        no.subnos.subnos.push_back(std::move(*destinatarios));

        const Colunas colunas_tabela_anexos = montar_colunas(colunas_anexos);
        std::vector<LinhaTabela> linhas_anexos;
        for (auto& anexo : origem.anexos) {
            const uint32_t nid = no.subnos.novo_nid(0x05);
            ListaSubnos filhos;
            auto propriedades_anexo = converter(anexo.propriedades);
            if (anexo.adiados) tomar_adiados(*anexo.adiados, anexo.tamanho_dados, propriedades_anexo);
            if (anexo.embutida) {
                if (auto erro = embutir(*anexo.embutida, propriedades_anexo, filhos)) return nucleo::falha(erro);
            } else {
                guardar_objeto(propriedades_anexo, filhos);
            }
            // The row first: building the PC takes the long values away.
            linhas_anexos.push_back(
                {nid, linha_da_tabela(colunas_tabela_anexos.descritores, propriedades_anexo, pagina)});
            auto pc = construir_pc_tomando(propriedades_anexo, filhos);
            if (!pc) return nucleo::falha(pc.erro());
            no.subnos.subnos.push_back({std::move(*pc), nid, std::move(filhos)});
        }
        if (!linhas_anexos.empty()) {
            ListaSubnos filhos;
            auto tc = construir_tc(colunas_tabela_anexos, linhas_anexos, filhos);
            if (!tc) return nucleo::falha(tc.erro());
            no.subnos.subnos.push_back({std::move(*tc), NID_TABELA_ANEXOS, std::move(filhos)});
        }

        auto blocos = construir_pc_tomando(propriedades, no.subnos);
        if (!blocos) return nucleo::falha(blocos.erro());
        no.blocos = std::move(*blocos);
        no.propriedades = std::move(propriedades);
        no.tipos_invalidos = tipos_invalidos;
        no.colunas_descartadas = colunas_descartadas;
        return no;
    }

    // Subnode 0x692: the template's recipient columns, then every column a
    // recipient brings; recipient i has row id i + 1.
    ResultadoLtp<Subno> tabela_de_destinatarios(MensagemPst& origem, std::optional<uint32_t> pagina) {
        std::vector<std::vector<PropriedadeNova>> linhas_convertidas;
        std::vector<uint32_t> tags(colunas_destinatarios.begin(), colunas_destinatarios.end());
        for (auto& linha : origem.destinatarios) {
            linhas_convertidas.push_back(converter(linha));
            for (const auto& p : linhas_convertidas.back()) tags.push_back(p.tag());
        }
        const Colunas colunas = montar_colunas(tags);
        colunas_descartadas += colunas.descartadas.size();
        std::vector<LinhaTabela> linhas;
        for (size_t i = 0; i < linhas_convertidas.size(); ++i) {
            linhas.push_back({static_cast<uint32_t>(i + 1),
                              linha_da_tabela(colunas.descritores, linhas_convertidas[i], pagina)});
        }
        ListaSubnos filhos;
        auto tc = construir_tc(colunas, linhas, filhos);
        if (!tc) return nucleo::falha(tc.erro());
        return Subno{std::move(*tc), NID_TABELA_DESTINATARIOS, std::move(filhos)};
    }

    // Attachment data the read left in the source file stays there until its
    // subnode is written, unless the heap takes it or the attachment table
    // has a column for it: then it is read now. The read left the first data
    // value of the attachment, the one conversion keeps.
    void tomar_adiados(const DadosAdiados& adiados, uint64_t tamanho, std::vector<PropriedadeNova>& propriedades) {
        const auto dados = std::find_if(propriedades.begin(), propriedades.end(),
                                        [](const PropriedadeNova& p) { return p.id == PR_ATTACH_DATA_BIN; });
        if (dados == propriedades.end() || dados->tipo != PT_BINARY || !dados->valor.empty()) return;
        const bool coluna = std::any_of(colunas_anexos.begin(), colunas_anexos.end(),
                                        [](uint32_t tag) { return tag >> 16 == PR_ATTACH_DATA_BIN; });
        if (tamanho <= MAX_ALOCACAO || coluna) {
            dados->valor = ler_dados_adiados(adiados);
            return;
        }
        dados->adiados = adiados;
        dados->tamanho_adiado = tamanho;
    }

    // An embedded message becomes a subnode of its attachment, with a NID of
    // the message counter; PR_ATTACH_DATA_OBJ names it and its size.
    std::error_code embutir(MensagemPst& embutida, std::vector<PropriedadeNova>& propriedades,
                            ListaSubnos& filhos) {
        // A molde has no NIDs to give: montavel_pelo_molde keeps these messages out.
        if (escritor == nullptr || escritor->proximos_indices[NID_TIPO_MENSAGEM] >= INDICE_NID_MAX) {
            return make_error_code(ErroEscrita::ForaDoFormato);
        }
        const uint32_t nid = proximo_nid(*escritor, NID_TIPO_MENSAGEM);
        auto sub = mensagem(embutida);
        if (!sub) return sub.erro();
        const auto tamanho = static_cast<uint32_t>(tamanho_total(sub->blocos));  // at most 65536 heap blocks
        filhos.subnos.push_back({std::move(sub->blocos), nid, std::move(sub->subnos)});
        std::erase_if(propriedades, [](const PropriedadeNova& p) { return p.id == PR_ATTACH_DATA_OBJ; });
        auto valor = le32(nid);
        bin::acrescentar<uint32_t>(valor, tamanho);
        propriedades.push_back({PR_ATTACH_DATA_OBJ, PT_OBJECT, std::move(valor)});
        if (primeira(propriedades, PR_ATTACH_METHOD) == nullptr) {
            propriedades.push_back({PR_ATTACH_METHOD, PT_LONG, le32(static_cast<uint32_t>(ATTACH_EMBEDDED_MSG))});
        }
        return {};
    }

    // Attachment data read as an object (OLE storage) goes back into subnode
    // 0x801F, and the property names it. An empty object has no storage to
    // name: it stays an attachment without content as an empty binary value,
    // which every reader takes, where a subnode of no bytes is refused.
    static void guardar_objeto(std::vector<PropriedadeNova>& propriedades, ListaSubnos& filhos) {
        auto objeto = std::find_if(propriedades.begin(), propriedades.end(), [](const PropriedadeNova& p) {
            return p.id == PR_ATTACH_DATA_OBJ && p.tipo == PT_OBJECT;
        });
        if (objeto == propriedades.end()) return;
        if (objeto->valor.empty()) {
            objeto->tipo = PT_BINARY;
            return;
        }
        filhos.proximo_indice = INDICE_APOS_DADOS_ANEXO;
        auto valor = le32(NID_DADOS_ANEXO);
        bin::acrescentar<uint32_t>(valor, static_cast<uint32_t>(objeto->valor.size()));  // values stay below 1 GiB
        filhos.subnos.push_back({{}, NID_DADOS_ANEXO, {}, std::move(objeto->valor)});
        objeto->valor = std::move(valor);
    }
};

}  // namespace

bool tipo_gravavel(uint16_t tipo) {
    constexpr uint16_t MULTIPLO = 0x1000;
    switch (tipo & ~MULTIPLO) {
        case PT_SHORT: case PT_LONG: case PT_FLOAT: case PT_DOUBLE: case PT_CURRENCY: case PT_APPTIME:
        case PT_I8: case PT_STRING8: case PT_UNICODE: case PT_SYSTIME: case 0x0048 /* GUID */: case PT_BINARY:
            return true;
        case PT_ERROR: case PT_BOOLEAN: case PT_OBJECT: case 0x00FB /* server id */: case 0x00FD /* restriction */:
        case 0x00FE /* rule action */:
            return (tipo & MULTIPLO) == 0;
        default:
            return false;
    }
}

std::optional<uint32_t> pagina_da_mensagem(std::span<const PropriedadeNova> propriedades) {
    for (const uint16_t id : {PR_MESSAGE_CODEPAGE, PR_INTERNET_CPID}) {
        const auto* p = primeira(propriedades, id);
        if (p == nullptr || p->tipo != PT_LONG) continue;
        const auto pagina = bin::Leitor(p->valor).u32(0);
        if (pagina && *pagina != 0) return pagina;
    }
    return std::nullopt;
}

std::vector<PropriedadeNova> linha_da_tabela(std::span<const ColunaTc> colunas,
                                             std::span<const PropriedadeNova> propriedades,
                                             std::optional<uint32_t> pagina) {
    if (!pagina) pagina = pagina_da_mensagem(propriedades);
    std::vector<PropriedadeNova> celulas;
    for (const auto& coluna : colunas) {
        if (coluna.tag == TAG_ID_LINHA || coluna.tag == TAG_VERSAO_LINHA) continue;
        const auto id = static_cast<uint16_t>(coluna.tag >> 16);
        const auto tipo = static_cast<uint16_t>(coluna.tag & 0xFFFF);
        const auto* p = primeira(propriedades, id);
        if (p == nullptr) continue;
        if (p->tipo == tipo) {
            celulas.push_back({id, tipo, p->valor});
        } else if (tipo == PT_UNICODE && p->tipo == PT_STRING8) {
            celulas.push_back({id, tipo, alargar_texto(p->valor, pagina)});
        }
    }
    return celulas;
}

ResultadoLtp<NoMontado> montar_mensagem(EscritorPst& escritor, MensagemPst&& mensagem,
                                        std::span<const ColunaTc> colunas_linha) {
    return Montagem(escritor).mensagem(mensagem, colunas_linha);
}

ResultadoLtp<NoMontado> montar_mensagem(EscritorPst& escritor, const MensagemPst& mensagem) {
    return montar_mensagem(escritor, MensagemPst(mensagem));
}

MoldeMensagem molde_de(const EscritorPst& escritor) {
    return {escritor.nomes.indice, escritor.colunas_destinatarios, escritor.colunas_anexos};
}

bool montavel_pelo_molde(const MoldeMensagem& molde, const MensagemPst& mensagem) {
    const auto conhecidos = [&molde](const ListaPropriedades& lista) {
        return std::all_of(lista.begin(), lista.end(), [&molde](const Propriedade& p) {
            return p.nome.id_simples() || molde.nomes.contains(p.nome);
        });
    };
    return conhecidos(mensagem.propriedades) &&
           std::all_of(mensagem.destinatarios.begin(), mensagem.destinatarios.end(), conhecidos) &&
           std::all_of(mensagem.anexos.begin(), mensagem.anexos.end(),
                       [&](const AnexoPst& anexo) { return !anexo.embutida && conhecidos(anexo.propriedades); });
}

ResultadoLtp<NoMontado> montar_mensagem(const MoldeMensagem& molde, MensagemPst&& mensagem,
                                        std::span<const ColunaTc> colunas_linha) {
    return Montagem(molde).mensagem(mensagem, colunas_linha);
}

}  // namespace correio::pst::escrita
