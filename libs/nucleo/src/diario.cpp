/*
 * Turns journal events into two files, one of aligned text and one with a JSON object per line.
 * registrar stamps an event, hands it to the listener and keeps it in memory; gravar_diario later
 * writes a whole list. Stage labels are translated only when the text is written, so they follow
 * the language current at that moment, while the JSON keeps the stage word as stored.
 */
#include "nucleo/diario.hpp"

#include <array>
#include <chrono>
#include <utility>

#include <nlohmann/json.hpp>

#include "nucleo/descritor.hpp"
#include "nucleo/idioma.hpp"
#include "nucleo/nomes.hpp"
#include "nucleo/utf8.hpp"

namespace nucleo {

namespace {

// Width of the stage label in the text journal, in characters.
constexpr size_t LARGURA_ROTULO = 14;

constexpr std::array<Etapa, 6> ETAPAS{{
    {"início", "etapa-inicio"},
    {"diagnóstico", "etapa-diagnostico"},
    {"reparo", "etapa-reparo"},
    {"validação", "etapa-validacao"},
    {"fim", "etapa-fim"},
    {"extração", "etapa-extracao"},
}};

// Each mark fills four columns, blanks for Info, so the labels after it line up.
std::string_view etiqueta_do_nivel(Nivel nivel) {
    switch (nivel) {
        case Nivel::Ok: return "[OK]";
        case Nivel::Aviso: return "[!] ";
        case Nivel::Erro: return "[X] ";
        case Nivel::Info: break;
    }
    return "    ";
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): "início" has 7 bytes and
// gives 6.
size_t caracteres_utf8(std::string_view texto) {
    size_t total = 0;
    for (char c : texto) total += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return total;
}

// A label of 6 characters gets 8 spaces; one of 14 or more stays whole and pushes the rest of its
// line right. The test also keeps the subtraction from wrapping round.
std::string preenchido(std::string rotulo) {
    const size_t largura = caracteres_utf8(rotulo);
    if (largura < LARGURA_ROTULO) rotulo.append(LARGURA_ROTULO - largura, ' ');
    return rotulo;
}

// The two lines an entry may give in the text journal; each is one write.
std::error_code escrever_texto(const Descritor& arquivo, const Evento& evento, std::span<const Etapa> outras) {
    // An event with neither message nor detail leaves no line in the text, though the JSON still
    // records it.
    if (evento.mensagem.empty() && !evento.tecnico) return {};
    const std::string rotulo = preenchido(rotulo_da_etapa(evento.etapa, outras));
    if (!evento.mensagem.empty()) {
        std::string linha = evento.hora;
        linha += ' ';
        linha += etiqueta_do_nivel(evento.nivel);
        linha += ' ';
        linha += rotulo;
        linha += ' ';
        linha += evento.mensagem;
        linha += '\n';
        if (auto erro = arquivo.escrever(linha)) return erro;
    }
    if (evento.tecnico) {
        std::string linha = evento.hora;
        // Six spaces stand for the mark and the blanks around it, so both lines start the label in
        // the same column.
        linha += "      ";
        linha += rotulo;
        linha += " > ";
        linha += *evento.tecnico;
        linha += '\n';
        if (auto erro = arquivo.escrever(linha)) return erro;
    }
    return {};
}

// Creates the file new, under the given name or, when that is taken, the next free one.
Resultado<ArquivoLivre, std::error_code> criar_novo(const std::filesystem::path& caminho) {
    // extension() includes the dot and the candidate name adds its own, so ".txt" is passed on as
    // "txt". The empty case is apart because substr(1) of an empty view throws.
    const auto extensao = caminho.extension().string();
    return criar_arquivo_livre(caminho.parent_path(), caminho.stem().string(),
                               extensao.empty() ? std::string_view{} : std::string_view{extensao}.substr(1));
}

}  // namespace

std::string_view palavra_do_nivel(Nivel nivel) {
    switch (nivel) {
        case Nivel::Ok: return "ok";
        case Nivel::Aviso: return "aviso";
        case Nivel::Erro: return "erro";
        case Nivel::Info: break;
    }
    return "info";
}

std::string formatar_hora(std::time_t instante) {
    std::tm local{};
    if (::localtime_r(&instante, &local) == nullptr) return {};
    std::array<char, 32> texto{};
    const size_t n = std::strftime(texto.data(), texto.size(), "%Y-%m-%d %H:%M:%S", &local);
    return std::string(texto.data(), n);
}

void registrar(Diario& diario, Nivel nivel, std::string_view etapa, std::string mensagem,
               std::optional<std::string> tecnico) {
    Evento evento{
        .hora = formatar_hora(std::chrono::system_clock::to_time_t(std::chrono::system_clock::now())),
        .nivel = nivel,
        .etapa = std::string{etapa},
        .mensagem = std::move(mensagem),
        .tecnico = std::move(tecnico),
    };
    // The listener must run before the push, which moves the strings out of the event.
    if (diario.ouvinte) diario.ouvinte(evento);
    diario.eventos.push_back(std::move(evento));
}

nlohmann::ordered_json evento_para_json(const Evento& evento) {
    nlohmann::ordered_json json;
    to_json(json, evento);
    return json;
}

void to_json(nlohmann::ordered_json& json, const Evento& evento) {
    json = nlohmann::ordered_json::object();
    // A detail taken from the system may hold bytes that are not UTF-8; they become
    // U+FFFD rather than breaking the whole journal or the page's event.
    json["hora"] = utf8_valido(evento.hora);
    json["nivel"] = palavra_do_nivel(evento.nivel);
    json["etapa"] = utf8_valido(evento.etapa);
    json["mensagem"] = utf8_valido(evento.mensagem);
    if (evento.tecnico) json["tecnico"] = utf8_valido(*evento.tecnico);
}

std::string linha_json(const Evento& evento) {
    // With indent -1 the object has no line breaks, and those inside strings are escaped, so one
    // event is exactly one line.
    return evento_para_json(evento).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string rotulo_da_etapa(std::string_view etapa, std::span<const Etapa> outras) {
    // The built-in table is searched first, so an entry in `outras` with the same word is never
    // reached; an unknown word is its own label.
    for (const auto tabela : {std::span<const Etapa>(ETAPAS), outras}) {
        for (const auto& conhecida : tabela) {
            if (conhecida.palavra == etapa) return traduzir_em(idioma_atual(), conhecida.id);
        }
    }
    return std::string{etapa};
}

Resultado<ArquivosDiario, std::error_code> gravar_diario(std::span<const Evento> eventos,
                                                         const std::filesystem::path& texto,
                                                         const std::filesystem::path& jsonl,
                                                         std::span<const Etapa> outras) {
    // The text is written in full before the second file is created; an error at any step returns
    // at once and leaves on disk what was already made.
    auto arquivo_texto = criar_novo(texto);
    if (!arquivo_texto) return falha(arquivo_texto.erro());
    for (const auto& evento : eventos) {
        if (auto erro = escrever_texto(arquivo_texto->arquivo, evento, outras)) return falha(erro);
    }

    auto arquivo_jsonl = criar_novo(jsonl);
    if (!arquivo_jsonl) return falha(arquivo_jsonl.erro());
    for (const auto& evento : eventos) {
        if (auto erro = arquivo_jsonl->arquivo.escrever(linha_json(evento) + '\n')) return falha(erro);
    }

    // Closed by hand because the destructor discards the error of close, which may be the first
    // report of a failed write.
    if (auto erro = arquivo_texto->arquivo.fechar()) return falha(erro);
    if (auto erro = arquivo_jsonl->arquivo.fechar()) return falha(erro);
    // These paths can differ from those asked for: a taken "a.txt" becomes "a (2).txt", and the
    // two files are numbered independently.
    return ArquivosDiario{std::move(arquivo_texto->caminho), std::move(arquivo_jsonl->caminho)};
}

}  // namespace nucleo
