#include "farejo.hpp"

#include "correio/mbox/varredura.hpp"
#include "regras.hpp"

namespace correio::mbox {

bool Farejador::e_mensagem(uint64_t inicio) {
    while (!janela_.empty() && janela_.front().inicio < inicio) {
        contar(janela_.front(), false);
        janela_.pop_front();
    }
    if (janela_.empty() || janela_.front().inicio != inicio) recomecar(inicio);
    while (janela_.size() < MAX_LINHAS_FAREJADAS && parada_ == Parada::Nenhuma && lido_ < dados_.size()) {
        ler_proxima();
    }
    // The breaking line is only ever read while the look-ahead is short of its
    // limit, so when it has been read the look-ahead reaches it.
    if (parada_ == Parada::Invalida) return false;
    return campos_ >= 3 && froms_ > 0 && dates_ > 0 && transportes_ > 0;
}

void Farejador::recomecar(uint64_t inicio) {
    janela_.clear();
    lido_ = inicio;
    parada_ = Parada::Nenhuma;
    campos_ = froms_ = dates_ = transportes_ = 0;
}

void Farejador::ler_proxima() {
    const Linha linha = linha_em(dados_, lido_);
    if (linha.texto.empty()) {
        parada_ = Parada::Vazia;
        return;
    }
    LinhaLida lida;
    lida.inicio = lido_;
    if (linha.texto[0] == '\t' || linha.texto[0] == ' ') {
        // A continuation before any field abandons the candidate; the window
        // always begins at a header line, so that is a continuation at its start.
        if (janela_.empty()) {
            parada_ = Parada::Invalida;
            return;
        }
    } else if (e_texto_de_cabecalho(linha.texto)) {
        const PapelDoCampo papel = papel_do_campo(linha.texto);
        lida.campo = true;
        lida.from = papel.from;
        lida.date = papel.date;
        lida.transporte = papel.transporte;
    } else {
        parada_ = Parada::Invalida;
        return;
    }
    janela_.push_back(lida);
    contar(lida, true);
    lido_ = linha.proxima;
}

void Farejador::contar(const LinhaLida& linha, bool entra) {
    const auto mudar = [entra](uint64_t& contagem, bool conta) {
        if (conta) contagem = entra ? contagem + 1 : contagem - 1;
    };
    mudar(campos_, linha.campo);
    mudar(froms_, linha.from);
    mudar(dates_, linha.date);
    mudar(transportes_, linha.transporte);
}

}  // namespace correio::mbox
