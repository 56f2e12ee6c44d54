// The template store, built by this writer from the nodes a minimal PST needs:
// the message store, an empty name-to-id map, the root folder with the IPM
// subtree, Search Root, Deleted Items and the spam search folder, their
// tables, the table templates and the empty search queues.
#include "correio/pst/ltp/tags.hpp"
#include "correio/pst/escrita/modelo.hpp"

#include <functional>
#include <string_view>

#include "correio/bin/escritor.hpp"
#include "contextos.hpp"
#include "no_nomes.hpp"
#include "paginas.hpp"
#include "correio/pst/leitor.hpp"
#include "correio/pst/ltp/entry_id.hpp"
#include "correio/pst/ltp/nomes.hpp"
#include "correio/pst/ltp/pasta.hpp"

namespace correio::pst::escrita {

// Fixed, so that the template is the same on every run; made of bytes no
// little-endian count or UTF-16 text of the template can hold.
const Guid UID_MODELO = {std::byte{0x51}, std::byte{0x9A}, std::byte{0x3C}, std::byte{0xE7},
                         std::byte{0xB2}, std::byte{0xF4}, std::byte{0x4F}, std::byte{0xD8},
                         std::byte{0x86}, std::byte{0x0B}, std::byte{0xE5}, std::byte{0xA3},
                         std::byte{0x6D}, std::byte{0xC1}, std::byte{0x97}, std::byte{0xCA}};

namespace {

// Internal nodes of the search machinery; empty in a new store.
constexpr uint32_t NID_FILA_PESQUISA = 0x1E1;     // search management queue
constexpr uint32_t NID_ATIVIDADE_PESQUISA = 0x201;  // search activity list
constexpr uint32_t NID_DOMINIO_PESQUISA = 0x261;  // search domain object

constexpr uint32_t NID_MODELO_PESQUISA = 0x610;

// Store properties.
// IPM subtree, wastebasket and finder are valid.
constexpr uint32_t PASTAS_VALIDAS = 0x01 | 0x08 | 0x80;
constexpr std::string_view NOME_CAIXA = "Quorix Mail Repair";

// Folder properties.

constexpr uint32_t tag(uint16_t id, uint16_t tipo) { return static_cast<uint32_t>(id) << 16 | tipo; }

// The column sets MS-PST gives for the templates, as Outlook's own files
// carry them; row id and row version are left to the layout builder.
const std::vector<uint32_t> COLUNAS_HIERARQUIA = {
    tag(0x0E30, PT_BINARY),  tag(0x0E33, PT_I8),    tag(0x0E34, PT_BINARY), tag(0x0E38, PT_LONG),
    tag(0x3001, PT_UNICODE), tag(0x3602, PT_LONG),  tag(0x3603, PT_LONG),   tag(0x360A, PT_BOOLEAN),
    tag(0x3613, PT_UNICODE), tag(0x6635, PT_LONG),  tag(0x6636, PT_LONG),
};
const std::vector<uint32_t> COLUNAS_CONTEUDO = {
    tag(0x0017, PT_LONG),    tag(0x001A, PT_UNICODE), tag(0x0036, PT_LONG),    tag(0x0037, PT_UNICODE),
    tag(0x0039, PT_SYSTIME), tag(0x0042, PT_UNICODE), tag(0x0057, PT_BOOLEAN), tag(0x0058, PT_BOOLEAN),
    tag(0x0070, PT_UNICODE), tag(0x0071, PT_BINARY),  tag(0x0E03, PT_UNICODE), tag(0x0E04, PT_UNICODE),
    tag(0x0E06, PT_SYSTIME), tag(0x0E07, PT_LONG),    tag(0x0E08, PT_LONG),    tag(0x0E17, PT_LONG),
    tag(0x0E30, PT_BINARY),  tag(0x0E33, PT_I8),      tag(0x0E34, PT_BINARY),  tag(0x0E38, PT_LONG),
    tag(0x0E3C, PT_BINARY),  tag(0x0E3D, PT_BINARY),  tag(0x1097, PT_LONG),    tag(0x3008, PT_SYSTIME),
    tag(0x3013, PT_BINARY),  tag(0x65C6, PT_LONG),
};
const std::vector<uint32_t> COLUNAS_ASSOCIADO = {
    tag(0x001A, PT_UNICODE), tag(0x0E07, PT_LONG),    tag(0x0E17, PT_LONG),    tag(0x3001, PT_UNICODE),
    tag(0x6800, PT_UNICODE), tag(0x6803, PT_BOOLEAN), tag(0x6805, PT_MV_LONG),   tag(0x682F, PT_UNICODE),
    tag(0x7003, PT_LONG),    tag(0x7004, PT_BINARY),  tag(0x7005, PT_BINARY),  tag(0x7006, PT_UNICODE),
    tag(0x7007, PT_LONG),
};
const std::vector<uint32_t> COLUNAS_PESQUISA = {
    tag(0x0017, PT_LONG),    tag(0x001A, PT_UNICODE), tag(0x0036, PT_LONG),    tag(0x0037, PT_UNICODE),
    tag(0x0042, PT_UNICODE), tag(0x0057, PT_BOOLEAN), tag(0x0058, PT_BOOLEAN), tag(0x0E03, PT_UNICODE),
    tag(0x0E04, PT_UNICODE), tag(0x0E05, PT_UNICODE), tag(0x0E06, PT_SYSTIME), tag(0x0E07, PT_LONG),
    tag(0x0E08, PT_LONG),    tag(0x0E17, PT_LONG),    tag(0x0E2A, PT_BOOLEAN), tag(0x3008, PT_SYSTIME),
    tag(0x67F1, PT_LONG),
};
const std::vector<uint32_t> COLUNAS_ANEXOS = {
    tag(0x0E20, PT_LONG), tag(0x3704, PT_UNICODE), tag(0x3705, PT_LONG), tag(0x370B, PT_LONG),
};
const std::vector<uint32_t> COLUNAS_DESTINATARIOS = {
    tag(0x0C15, PT_LONG),    tag(0x0E0F, PT_BOOLEAN), tag(0x0FF9, PT_BINARY),  tag(0x0FFE, PT_LONG),
    tag(0x0FFF, PT_BINARY),  tag(0x3001, PT_UNICODE), tag(0x3002, PT_UNICODE), tag(0x3003, PT_UNICODE),
    tag(0x300B, PT_BINARY),  tag(0x3900, PT_LONG),    tag(0x39FF, PT_UNICODE), tag(0x3A40, PT_BOOLEAN),
};

PropriedadeNova texto(uint16_t id, std::string_view valor) { return {id, PT_UNICODE, texto_para_utf16(valor)}; }

PropriedadeNova inteiro(uint16_t id, uint32_t valor) {
    std::vector<std::byte> v;
    bin::acrescentar<uint32_t>(v, valor);
    return {id, PT_LONG, std::move(v)};
}

PropriedadeNova booleano(uint16_t id, bool valor) { return {id, PT_BOOLEAN, {std::byte{valor}}}; }

// An entry id of the template's own store: flags 0, the UID, the NID.
PropriedadeNova entry_id(uint16_t id, uint32_t nid) {
    return {id, PT_BINARY, EntryId{0, UID_MODELO, nid}.bytes()};
}

struct PastaModelo {
    uint32_t nid;
    uint32_t pai;
    std::string_view nome;
    std::vector<uint32_t> filhas;
};

// The folders of a new store, in NID order.
const std::vector<PastaModelo>& pastas_modelo() {
    static const std::vector<PastaModelo> pastas = {
        {NID_RAIZ, NID_RAIZ, "", {NID_IPM_MODELO, NID_PESQUISA_MODELO, NID_SPAM_MODELO}},
        {NID_IPM_MODELO, NID_RAIZ, "Top of Personal Folders", {NID_LIXEIRA_MODELO}},
        {NID_PESQUISA_MODELO, NID_RAIZ, "Search Root", {}},
        {NID_LIXEIRA_MODELO, NID_IPM_MODELO, "Deleted Items", {}},
        {NID_SPAM_MODELO, NID_RAIZ, "SPAM Search Folder 2", {}},
    };
    return pastas;
}

const PastaModelo& pasta(uint32_t nid) {
    for (const auto& p : pastas_modelo()) {
        if (p.nid == nid) return p;
    }
    return pastas_modelo().front();
}

std::vector<PropriedadeNova> propriedades_da_pasta(const PastaModelo& p) {
    return {texto(PR_DISPLAY_NAME, p.nome), inteiro(PR_CONTENT_COUNT, 0), inteiro(PR_CONTENT_UNREAD, 0),
            booleano(PR_SUBFOLDERS, !p.filhas.empty())};
}

// The hierarchy row of a child folder: its row id and its columns' values.
LinhaTabela linha_da_filha(const PastaModelo& filha) {
    LinhaTabela linha{filha.nid, propriedades_da_pasta(filha)};
    return linha;
}

// PSETID_Common {00062008-0000-0000-C000-000000000046} in stored form.
constexpr Guid PSETID_COMMON = {std::byte{0x08}, std::byte{0x20}, std::byte{0x06}, std::byte{0x00},
                                std::byte{0x00}, std::byte{0x00}, std::byte{0x00}, std::byte{0x00},
                                std::byte{0xC0}, std::byte{0x00}, std::byte{0x00}, std::byte{0x00},
                                std::byte{0x00}, std::byte{0x00}, std::byte{0x00}, std::byte{0x46}};

// Readers refuse a name-to-id map whose entry, GUID or string stream is
// empty, so the store starts with two names every mail client knows: the
// categories of an item (a string name) and whether it has a reminder (a
// numeric name in a property set of its own).
MapaNomes nomes_modelo() {
    MapaNomes mapa;
    mapear_nome(mapa, NomeTexto{PS_PUBLIC_STRINGS, "Keywords"});
    mapear_nome(mapa, NomeNumero{PSETID_COMMON, PID_LID_REMINDER_SET});
    return mapa;
}

class Construtor {
public:
    Construtor() : arquivo_(SaidaPst::memoria()) {}

    Resultado<void> no(uint32_t nid, uint32_t pai, const Pedacos& pedacos,
                                const ListaSubnos& subnos) {
        auto dados = gravar_dados(arquivo_, pedacos);
        if (!dados) return nucleo::falha(dados.erro());
        auto sub = gravar_subnos(subnos, arquivo_);
        if (!sub) return nucleo::falha(sub.erro());
        arquivo_.nos.push_back({*dados, *sub, nid, pai});
        return {};
    }

    Resultado<void> pc(uint32_t nid, uint32_t pai, std::vector<PropriedadeNova> propriedades) {
        ListaSubnos subnos;
        auto blocos = construir_pc(propriedades, subnos);
        if (!blocos) return nucleo::falha(blocos.erro());
        return no(nid, pai, *blocos, subnos);
    }

    Resultado<void> tc(uint32_t nid, const std::vector<uint32_t>& colunas,
                                const std::vector<LinhaTabela>& linhas) {
        ListaSubnos subnos;
        auto blocos = construir_tc(montar_colunas(colunas), linhas, subnos);
        if (!blocos) return nucleo::falha(blocos.erro());
        return no(nid, 0, *blocos, subnos);
    }

    Resultado<std::vector<std::byte>> terminar() {
        auto saida = gravar_mapas_e_cabecalho(std::move(arquivo_), contadores(), dw_unique());
        if (!saida) return nucleo::falha(saida.erro());
        return saida->soltar_bytes();
    }

private:
    // The NID counters of a new store: past every node here, and where a
    // store keeps them for folders, messages and associated messages.
    static Rgnid contadores() {
        Rgnid rgnid;
        rgnid.fill(0x400);
        rgnid[NID_TIPO_PASTA] = 0x404;
        rgnid[0x03] = 0x4000;
        rgnid[NID_TIPO_MENSAGEM] = 0x10000;
        rgnid[0x08] = 0x8000;
        rgnid[NID_TIPO_HIERARQUIA] = rgnid[NID_TIPO_CONTEUDO] = rgnid[NID_TIPO_ASSOCIADO] = 0x404;
        return rgnid;
    }

    static uint32_t dw_unique() { return bin::de_bytes<uint32_t>(std::span(UID_MODELO).first(4)); }

    ArquivoPst arquivo_;
};

Resultado<void> gravar_pasta(Construtor& c, const PastaModelo& p) {
    if (auto r = c.pc(p.nid, p.pai, propriedades_da_pasta(p)); !r) return r;
    std::vector<LinhaTabela> filhas;
    for (uint32_t nid : p.filhas) filhas.push_back(linha_da_filha(pasta(nid)));
    if (auto r = c.tc(nid_com_tipo(p.nid, NID_TIPO_HIERARQUIA), COLUNAS_HIERARQUIA, filhas); !r) return r;
    if (auto r = c.tc(nid_com_tipo(p.nid, NID_TIPO_CONTEUDO), COLUNAS_CONTEUDO, {}); !r) return r;
    return c.tc(nid_com_tipo(p.nid, NID_TIPO_ASSOCIADO), COLUNAS_ASSOCIADO, {});
}

Resultado<std::vector<std::byte>> construir_modelo() {
    Construtor c;
    auto vazio = [&](uint32_t nid) { return c.no(nid, 0, {}, {}); };
    // Nodes in NID order, each folder with its tables right after it.
    std::vector<std::function<Resultado<void>()>> passos;
    passos.push_back([&] { return c.pc(NID_CAIXA, 0,
                          {{PR_RECORD_KEY, PT_BINARY, {UID_MODELO.begin(), UID_MODELO.end()}},
                           texto(PR_DISPLAY_NAME, NOME_CAIXA),
                           inteiro(PR_VALID_FOLDER_MASK, PASTAS_VALIDAS),
                           entry_id(PR_IPM_SUBTREE_ENTRYID, NID_IPM_MODELO),
                           entry_id(PR_IPM_WASTEBASKET_ENTRYID, NID_LIXEIRA_MODELO),
                           entry_id(PR_FINDER_ENTRYID, NID_PESQUISA_MODELO)}); });
    passos.push_back([&] { return c.pc(NID_MAPA_NOMES, 0, propriedades_mapa_de_nomes(nomes_modelo())); });
    passos.push_back([&] { return gravar_pasta(c, pasta(NID_RAIZ)); });
    passos.push_back([&] { return vazio(NID_FILA_PESQUISA); });
    passos.push_back([&] { return vazio(NID_ATIVIDADE_PESQUISA); });
    passos.push_back([&] { return vazio(NID_DOMINIO_PESQUISA); });
    passos.push_back([&] { return c.tc(NID_MODELO_HIERARQUIA, COLUNAS_HIERARQUIA, {}); });
    passos.push_back([&] { return c.tc(NID_MODELO_CONTEUDO, COLUNAS_CONTEUDO, {}); });
    passos.push_back([&] { return c.tc(NID_MODELO_ASSOCIADO, COLUNAS_ASSOCIADO, {}); });
    passos.push_back([&] { return c.tc(NID_MODELO_PESQUISA, COLUNAS_PESQUISA, {}); });
    passos.push_back([&] { return c.tc(NID_TABELA_ANEXOS, COLUNAS_ANEXOS, {}); });
    passos.push_back([&] { return c.tc(NID_TABELA_DESTINATARIOS, COLUNAS_DESTINATARIOS, {}); });
    for (uint32_t nid : {NID_IPM_MODELO, NID_PESQUISA_MODELO, NID_LIXEIRA_MODELO, NID_SPAM_MODELO}) {
        passos.push_back([&c, nid] { return gravar_pasta(c, pasta(nid)); });
    }
    for (const auto& passo : passos) {
        if (auto r = passo(); !r) return nucleo::falha(r.erro());
    }
    return c.terminar();
}

}  // namespace

std::vector<std::byte> gerar_modelo_pst() {
    auto bytes = construir_modelo();
    return bytes ? std::move(*bytes) : std::vector<std::byte>{};
}

std::span<const std::byte> modelo_pst() {
    static const std::vector<std::byte> bytes = gerar_modelo_pst();
    return bytes;
}

}  // namespace correio::pst::escrita
