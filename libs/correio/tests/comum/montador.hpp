// Test-only builders of heap-on-node blocks: property contexts and table
// contexts laid out as MS-PST describes, for the generator's nodes.
#pragma once

#include <algorithm>
#include <optional>
#include <cstdint>
#include <string_view>
#include <vector>

#include "comum/gerador_pst.hpp"
#include "correio/bin/escritor.hpp"
#include "correio/pst/ltp/heap.hpp"
#include "correio/pst/ltp/propriedade.hpp"

namespace correio::pst::teste {

// One heap block: items addressed by HIDs (index << 5, block 0).
class Heap {
public:
    explicit Heap(uint8_t cliente) : cliente_(cliente) {}

    uint32_t item(Vetor dados) {
        itens_.push_back(std::move(dados));
        return static_cast<uint32_t>(itens_.size()) << 5;
    }
    void raiz(uint32_t hid) { raiz_ = hid; }

    Vetor bloco() const {
        Vetor b;
        bin::acrescentar<uint16_t>(b, 0);  // ibHnpm, filled below
        b.push_back(std::byte{HN_ASSINATURA});
        b.push_back(std::byte{cliente_});
        bin::acrescentar<uint32_t>(b, raiz_);
        bin::acrescentar<uint32_t>(b, 0);
        std::vector<uint16_t> inicios;
        for (const auto& i : itens_) {
            inicios.push_back(static_cast<uint16_t>(b.size()));
            b.insert(b.end(), i.begin(), i.end());
        }
        inicios.push_back(static_cast<uint16_t>(b.size()));
        if (b.size() % 2) b.push_back(std::byte{0});
        GeradorPst::escrever<uint16_t>(b, 0, static_cast<uint16_t>(b.size()));
        bin::acrescentar<uint16_t>(b, static_cast<uint16_t>(itens_.size()));
        bin::acrescentar<uint16_t>(b, 0);
        for (uint16_t i : inicios) bin::acrescentar<uint16_t>(b, i);
        return b;
    }

    HnLido lido(FormatoPst formato = FormatoPst::Unicode) const {
        HnLido hn;
        hn.pedacos = {bloco()};
        hn.hid_raiz = raiz_;
        hn.integro = true;
        hn.formato = formato;
        hn.assinatura = cliente_;
        return hn;
    }

private:
    uint8_t cliente_;
    uint32_t raiz_ = 0;
    std::vector<Vetor> itens_;
};

// A BTH header item followed by one leaf item holding `registros`.
inline uint32_t bth(Heap& heap, uint8_t cbKey, uint8_t cbEnt, const std::vector<Vetor>& registros) {
    uint32_t folha = 0;
    if (!registros.empty()) {
        Vetor f;
        for (const auto& r : registros) f.insert(f.end(), r.begin(), r.end());
        folha = heap.item(f);
    }
    Vetor cab{std::byte{BTH_TIPO}, std::byte{cbKey}, std::byte{cbEnt}, std::byte{0}};
    bin::acrescentar<uint32_t>(cab, folha);
    return heap.item(cab);
}

inline Vetor utf16(std::string_view texto) { return texto_para_utf16(texto); }

template <typename T>
Vetor le(T valor) {
    Vetor v;
    bin::acrescentar<T>(v, valor);
    return v;
}

// A property for the builders: `hnid` set means the value lives in that subnode.
struct Prop {
    uint16_t id;
    uint16_t tipo;
    Vetor valor;
    uint32_t hnid = 0;
};

inline bool em_linha(uint16_t tipo) {
    return tipo == PT_SHORT || tipo == PT_LONG || tipo == PT_FLOAT || tipo == PT_ERROR || tipo == PT_BOOLEAN;
}

// A property context block.
inline Vetor pc(std::vector<Prop> props) {
    Heap heap(CLIENTE_PC);
    std::sort(props.begin(), props.end(), [](const Prop& a, const Prop& b) { return a.id < b.id; });
    std::vector<Vetor> registros;
    for (const auto& p : props) {
        Vetor r = le<uint16_t>(p.id);
        bin::acrescentar<uint16_t>(r, p.tipo);
        uint32_t hnid = p.hnid;
        if (em_linha(p.tipo)) {
            Vetor v = p.valor;
            v.resize(4, std::byte{0});
            r.insert(r.end(), v.begin(), v.end());
            registros.push_back(r);
            continue;
        }
        if (hnid == 0) hnid = p.valor.empty() ? 0 : heap.item(p.valor);
        bin::acrescentar<uint32_t>(r, hnid);
        registros.push_back(r);
    }
    heap.raiz(bth(heap, 2, 6, registros));
    return heap.bloco();
}

// A table context with the given columns (tag, ibData, cbData, iBit); each
// row is its raw bytes (dwRowID first). `subno_linhas` puts the row matrix in
// that subnode instead of the heap; `posicoes` overrides the row index.
struct Tabela {
    std::vector<std::array<uint32_t, 4>> colunas;
    uint16_t tamanho_linha = 0;
    uint16_t ib_bitmap = 0;
    std::vector<Vetor> linhas;
    uint32_t subno_linhas = 0;
    std::vector<uint32_t> posicoes;
    std::vector<Vetor> itens_extra;  // variable cells: HIDs 0x20 * (k + 1) follow the TC items
    uint8_t cb_posicao = 4;          // dwRowIndex: 4 bytes in Unicode files, 2 in ANSI ones
    Vetor sobra_no_indice;           // bytes after the index leaf's last whole record

    Vetor matriz() const {
        Vetor m;
        for (const auto& l : linhas) {
            Vetor linha = l;
            linha.resize(tamanho_linha, std::byte{0});
            m.insert(m.end(), linha.begin(), linha.end());
        }
        return m;
    }

    Vetor bloco() const {
        Heap heap(CLIENTE_TC);
        for (const auto& i : itens_extra) heap.item(i);
        std::vector<Vetor> indice;
        const auto posicoes_usadas = posicoes.empty() ? [&] {
            std::vector<uint32_t> p;
            for (uint32_t i = 0; i < linhas.size(); ++i) p.push_back(i);
            return p;
        }() : posicoes;
        for (uint32_t p : posicoes_usadas) {
            Vetor r = le<uint32_t>(p < linhas.size() ? bin::de_bytes<uint32_t>(linhas[p]) : 0xFFFF0000u + p);
            if (cb_posicao == 2) bin::acrescentar<uint16_t>(r, static_cast<uint16_t>(p));
            else bin::acrescentar<uint32_t>(r, p);
            indice.push_back(r);
        }
        if (!sobra_no_indice.empty()) indice.push_back(sobra_no_indice);
        const uint32_t hid_indice = bth(heap, 4, cb_posicao, indice);
        uint32_t hnid_linhas = subno_linhas;
        if (hnid_linhas == 0 && !linhas.empty()) hnid_linhas = heap.item(matriz());
        Vetor info{std::byte{CLIENTE_TC}, std::byte{static_cast<uint8_t>(colunas.size())}};
        bin::acrescentar<uint16_t>(info, ib_bitmap);
        bin::acrescentar<uint16_t>(info, ib_bitmap);
        bin::acrescentar<uint16_t>(info, ib_bitmap);
        bin::acrescentar<uint16_t>(info, tamanho_linha);
        bin::acrescentar<uint32_t>(info, hid_indice);
        bin::acrescentar<uint32_t>(info, hnid_linhas);
        bin::acrescentar<uint32_t>(info, 0);
        for (const auto& c : colunas) {
            bin::acrescentar<uint32_t>(info, c[0]);
            bin::acrescentar<uint16_t>(info, static_cast<uint16_t>(c[1]));
            info.push_back(static_cast<std::byte>(c[2]));
            info.push_back(static_cast<std::byte>(c[3]));
        }
        heap.raiz(heap.item(info));
        return heap.bloco();
    }
};

// A table of row ids only (hierarchy, contents, attachment tables): 8-byte rows.
inline Tabela tabela_so_de_ids(const std::vector<uint32_t>& ids) {
    Tabela t;
    t.colunas = {{0x67F20003, 0, 4, 0}};
    t.tamanho_linha = 8;
    t.ib_bitmap = 7;
    for (uint32_t id : ids) {
        Vetor l = le<uint32_t>(id);
        l.resize(8, std::byte{0});
        l[7] = std::byte{0x80};
        t.linhas.push_back(l);
    }
    return t;
}

inline Vetor tabela_de_ids(const std::vector<uint32_t>& ids) { return tabela_so_de_ids(ids).bloco(); }

}  // namespace correio::pst::teste

namespace correio::pst::teste {

inline constexpr uint32_t com_tipo(uint32_t nid, uint32_t tipo) { return (nid & ~0x1Fu) | tipo; }

// A small store on the generator: the message store, the root folder and
// whatever folders and messages a test adds.
struct Loja {
    GeradorPst g;

    // Node 0x21; `ipm` goes into PR_IPM_SUBTREE_ENTRYID when given.
    void caixa(std::string_view nome, std::optional<uint32_t> ipm, std::vector<Prop> extra = {}) {
        std::vector<Prop> props = {{0x3001, PT_UNICODE, utf16(nome)}};
        if (ipm) {
            Vetor entrada(20, std::byte{0});
            bin::acrescentar<uint32_t>(entrada, *ipm);
            props.push_back({0x35E0, PT_BINARY, entrada});
        }
        props.insert(props.end(), extra.begin(), extra.end());
        g.no_com_dados(0x21, pc(props));
    }

    // A folder with its property context and its hierarchy and contents tables.
    void pasta(uint32_t nid, std::optional<std::string_view> nome, uint32_t pai, const std::vector<uint32_t>& filhas,
               const std::vector<uint32_t>& mensagens) {
        std::vector<Prop> props = {{0x3602, PT_LONG, le<uint32_t>(static_cast<uint32_t>(mensagens.size()))}};
        if (nome) props.push_back({0x3001, PT_UNICODE, utf16(*nome)});
        g.no_com_dados(nid, pc(props), pai);
        g.no_com_dados(com_tipo(nid, 0x0D), tabela_de_ids(filhas));
        g.no_com_dados(com_tipo(nid, 0x0E), tabela_de_ids(mensagens));
    }

    // A message with a subject and no subnodes; gives its data BID.
    uint64_t mensagem(uint32_t nid, uint32_t pai, std::string_view assunto, uint64_t bidSub = 0) {
        return g.no_com_dados(nid, pc({{0x0037, PT_UNICODE, utf16(assunto)}}), pai, bidSub);
    }
};

// Recipient table rows: dwRowID, PR_DISPLAY_NAME (HNID) and PR_RECIPIENT_TYPE.
inline Tabela tabela_de_destinatarios(const std::vector<std::string_view>& nomes) {
    Tabela t;
    t.colunas = {{0x67F20003, 0, 4, 0}, {0x3001001F, 4, 4, 1}, {0x0C150003, 8, 4, 2}};
    t.tamanho_linha = 13;
    t.ib_bitmap = 12;
    for (size_t i = 0; i < nomes.size(); ++i) {
        t.itens_extra.push_back(utf16(nomes[i]));
        Vetor l = le<uint32_t>(static_cast<uint32_t>(0x1000 + i));
        bin::acrescentar<uint32_t>(l, static_cast<uint32_t>((i + 1) << 5));
        bin::acrescentar<uint32_t>(l, 1);
        l.push_back(std::byte{0xE0});
        t.linhas.push_back(l);
    }
    return t;
}

}  // namespace correio::pst::teste
