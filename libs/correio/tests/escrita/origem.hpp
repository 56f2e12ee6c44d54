// Test-only maker of source PSTs for the writer's round trips: folders,
// messages with recipients, attachments of any size (data trees up to
// XXBLOCKs), embedded messages and named properties, on the test generator.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "comum/gerador_pst.hpp"
#include "correio/bin/escritor.hpp"
#include "correio/pst/ltp/nomes.hpp"
#include "comum/montador.hpp"

namespace correio::pst::teste {

struct Destinatario {
    std::string nome;
    std::string email;
    uint32_t tipo = 1;  // 1 To, 2 Cc, 3 Bcc
};

struct MensagemFonte;

// One attachment of a source message. Fill in dados or embutida, not both: each adds its own
// attach method and its own 0x3701 property. The embedded message sits behind a pointer because
// its type is still incomplete here, and that makes both types movable but not copyable.
struct AnexoFonte {
    std::string nome;
    std::optional<Vetor> dados;  // PR_ATTACH_DATA_BIN
    std::unique_ptr<MensagemFonte> embutida;
};

struct MensagemFonte {
    std::vector<Prop> propriedades;
    std::vector<Destinatario> destinatarios;
    std::vector<AnexoFonte> anexos;
};

// One named property for mapa_de_nomes. When numero is set, the text is ignored.
struct NomeFonte {
    Guid guid{};
    std::optional<uint32_t> numero;  // else the text
    std::string texto;
};

class Origem {
public:
    // Public, so that a test can add nodes of its own and finish the file. The methods here write
    // blocks and nodes to it as they are called.
    GeradorPst g{FormatoPst::Unicode, CRIPTO_PERMUTACAO};

    // A stream of any length: one block, an XBLOCK or an XXBLOCK tree.
    uint64_t dados(const Vetor& v) {
        // An 8192-byte block less its 16-byte trailer leaves 8176 for data. An XBLOCK spends 8 of
        // those on its header and 8 on each child id, so it holds (8176 - 8) / 8 = 1021 children.
        constexpr size_t BLOCO = 8176;
        constexpr size_t POR_X = 1021;
        if (v.size() <= BLOCO) return g.bloco(v);
        std::vector<uint64_t> folhas;
        std::vector<uint32_t> tamanhos;
        // Every leaf but the last is full: 20000 bytes give 8176, 8176 and 3648.
        for (size_t i = 0; i < v.size(); i += BLOCO) {
            const size_t n = std::min(BLOCO, v.size() - i);
            folhas.push_back(g.bloco(Vetor(v.begin() + static_cast<std::ptrdiff_t>(i),
                                           v.begin() + static_cast<std::ptrdiff_t>(i + n))));
            tamanhos.push_back(static_cast<uint32_t>(n));
        }
        std::vector<uint64_t> xs;
        // One XBLOCK covers up to 1021 leaves, or 8347696 bytes, and records the byte total of its
        // own leaves only.
        for (size_t i = 0; i < folhas.size(); i += POR_X) {
            const size_t n = std::min(POR_X, folhas.size() - i);
            uint32_t total = 0;
            for (size_t k = i; k < i + n; ++k) total += tamanhos[k];
            xs.push_back(xbloco(1, {folhas.begin() + static_cast<std::ptrdiff_t>(i),
                                    folhas.begin() + static_cast<std::ptrdiff_t>(i + n)},
                                total));
        }
        // A lone XBLOCK is already the root of the tree. Otherwise one XXBLOCK goes on top with
        // the total of the whole stream, a 32-bit field that v must fit.
        if (xs.size() == 1) return xs[0];
        return xbloco(2, xs, static_cast<uint32_t>(v.size()));
    }

    // The message store, with its record key and special folders.
    void caixa(std::string_view nome, const Vetor& chave, uint32_t ipm, uint32_t lixeira) {
        // Four zero flag bytes, the store's key and the folder's node id. The key must be 16 bytes
        // long for the result to be a valid 24-byte entry id.
        auto entry_id = [&](uint32_t nid) {
            Vetor e(4, std::byte{0});
            e.insert(e.end(), chave.begin(), chave.end());
            bin::acrescentar<uint32_t>(e, nid);
            return e;
        };
        g.no_com_dados(0x21, pc({{0x3001, PT_UNICODE, utf16(nome)},
                                 {0x0FF9, PT_BINARY, chave},
                                 {0x35E0, PT_BINARY, entry_id(ipm)},
                                 {0x35E3, PT_BINARY, entry_id(lixeira)}}));
    }

    void pasta(uint32_t nid, std::string_view nome, uint32_t pai, const std::vector<uint32_t>& filhas,
               const std::vector<uint32_t>& mensagens) {
        // Writes the folder node under its parent, then its three tables, whose ids share the
        // folder's index. The child and message ids are only listed here: the caller must write
        // those nodes too, with this folder as their parent, or the tables will point to nothing.
        g.no_com_dados(nid, pc({{0x3001, PT_UNICODE, utf16(nome)},
                                {0x3602, PT_LONG, le<uint32_t>(static_cast<uint32_t>(mensagens.size()))},
                                {0x360A, PT_BOOLEAN, le<uint8_t>(filhas.empty() ? 0 : 1)}}),
                       pai);
        g.no_com_dados(com_tipo(nid, 0x0D), tabela_de_ids(filhas));
        g.no_com_dados(com_tipo(nid, 0x0E), tabela_de_ids(mensagens));
        g.no_com_dados(com_tipo(nid, 0x0F), tabela_de_ids({}));
    }

    // Node 0x61 for these names, ids 0x8000 up in order.
    void mapa_de_nomes(const std::vector<NomeFonte>& nomes) {
        Vetor guids, entradas, textos;
        for (size_t i = 0; i < nomes.size(); ++i) {
            const auto& n = nomes[i];
            uint16_t wGuid = 0;
            if (n.guid == PS_MAPI) {
                wGuid = 1;
            } else if (n.guid == PS_PUBLIC_STRINGS) {
                wGuid = 2;
            } else {
                // Looks for the GUID among those already in the stream, 16 bytes each. Reaching
                // the end means it is new and gets appended. The result is k + 3, as 1 and 2 stand
                // for the two well-known sets.
                size_t k = 0;
                while (k * 16 < guids.size() && !std::equal(n.guid.begin(), n.guid.end(), guids.begin() + k * 16)) ++k;
                if (k * 16 == guids.size()) guids.insert(guids.end(), n.guid.begin(), n.guid.end());
                wGuid = static_cast<uint16_t>(3 + k);
            }
            uint32_t id = 0;
            if (n.numero) {
                id = *n.numero;
            } else {
                // The offset is taken before the text is appended, so it points to the length
                // field. Padding each text to four bytes keeps the next offset aligned.
                id = static_cast<uint32_t>(textos.size());
                const Vetor u = utf16(n.texto);
                bin::acrescentar<uint32_t>(textos, static_cast<uint32_t>(u.size()));
                textos.insert(textos.end(), u.begin(), u.end());
                while (textos.size() % 4) textos.push_back(std::byte{0});
            }
            bin::acrescentar<uint32_t>(entradas, id);
            // The low bit marks a text: the first GUID of the stream gives 3 << 1 | 1 = 7 for a
            // text and 6 for a number.
            bin::acrescentar<uint16_t>(entradas, static_cast<uint16_t>(wGuid << 1 | (n.numero ? 0 : 1)));
            // The index is what sets the property's id, 0x8000 + i, so the order of the input list
            // decides the ids.
            bin::acrescentar<uint16_t>(entradas, static_cast<uint16_t>(i));
        }
        g.no_com_dados(NID_MAPA_NOMES, pc({{0x0001, PT_LONG, le<uint32_t>(251)},
                                           {0x0002, PT_BINARY, guids},
                                           {0x0003, PT_BINARY, entradas},
                                           {0x0004, PT_BINARY, textos}}));
    }

    // Writes the message's blocks first, since the node needs their ids. The folder's contents
    // table isn't touched: this nid must also be in the message list given to pasta.
    void mensagem(uint32_t nid, uint32_t pasta, const MensagemFonte& m) {
        const auto [dados_no, subnos] = gravar(m);
        g.no(nid, dados_no, subnos, pasta);
    }

private:
    // Builds an XBLOCK (level 1) or XXBLOCK (level 2): type, level, child count and byte total
    // take eight bytes, and the child block ids follow. It goes out as an internal block, which is
    // how readers tell a tree from plain data.
    uint64_t xbloco(uint8_t nivel, const std::vector<uint64_t>& filhos, uint32_t total) {
        Vetor d{std::byte{1}, std::byte{nivel}};
        bin::acrescentar<uint16_t>(d, static_cast<uint16_t>(filhos.size()));
        bin::acrescentar<uint32_t>(d, total);
        for (uint64_t f : filhos) bin::acrescentar<uint64_t>(d, f);
        return g.bloco_interno(d);
    }

    // One object's subnodes while its property context is built.
    struct Subnos {
        std::vector<EntradaSl> entradas;
        uint32_t proximo = 1024;
        // Ids are unique within one object only, and each object starts again: the first is 0x400
        // << 5 | type, so 0x8005 for an attachment or 0x801F for a long value.
        uint32_t novo(uint32_t tipo) { return proximo++ << 5 | tipo; }
        uint64_t gravar(GeradorPst& g) {
            // A zero id stands for no subnodes.
            if (entradas.empty()) return 0;
            // Entries must be in node id order for lookup, and they arrive out of order: the
            // attachment table is added after the attachments, though its id is lower.
            std::sort(entradas.begin(), entradas.end(), [](const auto& a, const auto& b) { return a.nid < b.nid; });
            return g.slblock(entradas);
        }
    };

    // Values too long for one heap block go to subnodes.
    uint64_t pc_com_subnos(std::vector<Prop> props, Subnos& subnos) {
        for (auto& p : props) {
            // Fixed-size values stay in the property entry itself, and short ones stay in the
            // heap. The heap is a single block, so the values of up to 1500 bytes must still fit
            // in it together.
            if (em_linha(p.tipo) || p.valor.size() <= 1500) continue;
            p.hnid = subnos.novo(0x1F);
            subnos.entradas.push_back({p.hnid, dados(p.valor), 0});
        }
        return g.bloco(pc(std::move(props)));
    }

    uint64_t tabela_de_destinatarios(const std::vector<Destinatario>& destinatarios) {
        Tabela t;
        t.colunas = {{0x67F20003, 0, 4, 0}, {0x67F30003, 4, 4, 1}, {0x3001001F, 8, 4, 2}, {0x3003001F, 12, 4, 3},
                     {0x3002001F, 16, 4, 4}, {0x39FE001F, 20, 4, 5}, {0x0C150003, 24, 4, 6}};
        // Seven four-byte columns take bytes 0 to 27, and the existence bitmap takes byte 28,
        // which makes 29.
        t.tamanho_linha = 29;
        t.ib_bitmap = 28;
        for (size_t i = 0; i < destinatarios.size(); ++i) {
            const auto& d = destinatarios[i];
            const auto hid = [&](Vetor v) {
                t.itens_extra.push_back(std::move(v));
                // A heap id is the item's one-based number shifted left by five: 0x20 for the
                // first string, 0x40 for the second. This counts on itens_extra taking the first
                // places in the heap.
                return static_cast<uint32_t>(t.itens_extra.size() << 5);
            };
            // The fields must be added in the order of the column offsets above. Row ids start at
            // 1.
            Vetor l = le<uint32_t>(static_cast<uint32_t>(i + 1));
            bin::acrescentar<uint32_t>(l, 0);
            bin::acrescentar<uint32_t>(l, hid(utf16(d.nome)));
            bin::acrescentar<uint32_t>(l, hid(utf16(d.email)));
            bin::acrescentar<uint32_t>(l, hid(utf16("SMTP")));
            bin::acrescentar<uint32_t>(l, hid(utf16(d.email)));
            bin::acrescentar<uint32_t>(l, d.tipo);
            // The bitmap is read from the highest bit down: 0xFE marks columns 0 to 6 as present.
            l.push_back(std::byte{0xFE});
            t.linhas.push_back(l);
        }
        return g.bloco(t.bloco());
    }

    std::pair<uint64_t, uint64_t> gravar(const MensagemFonte& m) {
        Subnos subnos;
        // The recipient table is written even with no recipients, unlike the attachment table
        // below.
        subnos.entradas.push_back({NID_TABELA_DESTINATARIOS, tabela_de_destinatarios(m.destinatarios), 0});
        std::vector<uint32_t> ids_anexos;
        for (const auto& a : m.anexos) {
            const uint32_t nid = subnos.novo(0x05);
            ids_anexos.push_back(nid);
            Subnos do_anexo;
            std::vector<Prop> props = {{0x3704, PT_UNICODE, utf16(a.nome)}, {0x3707, PT_UNICODE, utf16(a.nome)}};
            if (a.dados) {
                props.push_back({0x3705, PT_LONG, le<uint32_t>(1)});
                props.push_back({0x0E20, PT_LONG, le<uint32_t>(static_cast<uint32_t>(a.dados->size()))});
                props.push_back({0x3701, PT_BINARY, *a.dados});
            }
            if (a.embutida) {
                // An embedded message goes through this same method, to any depth. Its data and
                // its own subnode block then hang from one entry among the attachment's subnodes.
                const auto [dados_e, subnos_e] = gravar(*a.embutida);
                const uint32_t nid_e = do_anexo.novo(0x04);
                do_anexo.entradas.push_back({nid_e, dados_e, subnos_e});
                // The object value is the embedded message's subnode id followed by a four-byte
                // size, left at zero. Attach method 5 tells a reader to follow that id.
                Vetor objeto = le<uint32_t>(nid_e);
                bin::acrescentar<uint32_t>(objeto, 0);
                props.push_back({0x3705, PT_LONG, le<uint32_t>(5)});
                props.push_back({0x3701, PT_OBJECT, objeto});
            }
            // The property context must come first: it can move long values into do_anexo, and an
            // entry added after the subnode block is written would be lost.
            const uint64_t bid = pc_com_subnos(std::move(props), do_anexo);
            subnos.entradas.push_back({nid, bid, do_anexo.gravar(g)});
        }
        if (!ids_anexos.empty()) {
            subnos.entradas.push_back({NID_TABELA_ANEXOS, g.bloco(tabela_de_ids(ids_anexos)), 0});
        }
        // The same order holds for the message: its long properties still add subnodes here, so
        // the list is written last.
        const uint64_t bid = pc_com_subnos(m.propriedades, subnos);
        return {bid, subnos.gravar(g)};
    }
};

}  // namespace correio::pst::teste
