// The step journal of a job: what it did, step by step, in words for the user,
// and its two files (readable text and JSON lines).
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "nucleo/resultado.hpp"

namespace nucleo {

enum class Nivel : uint8_t { Info = 0, Ok = 1, Aviso = 2, Erro = 3 };

// "info", "ok", "aviso", "erro": the level's form in every JSON text.
std::string_view palavra_do_nivel(Nivel nivel);

struct Evento {
    std::string hora;  // local time of recording, "%Y-%m-%d %H:%M:%S"
    Nivel nivel = Nivel::Info;
    std::string etapa;  // the job's stage word, never translated
    std::string mensagem;  // already translated by the caller
    std::optional<std::string> tecnico;

    bool operator==(const Evento&) const = default;
};

// Called with each new entry before it joins the journal.
using Ouvinte = std::function<void(const Evento&)>;

// One job's journal; entries are only ever appended.
struct Diario {
    std::vector<Evento> eventos;
    Ouvinte ouvinte;
};

// Stamps the entry with the local time now, shows it to the journal's callback
// and then appends it. Never fails.
void registrar(Diario& diario, Nivel nivel, std::string_view etapa, std::string mensagem,
               std::optional<std::string> tecnico = std::nullopt);

// A moment as the journal writes it: local time, whole seconds.
std::string formatar_hora(std::time_t instante);

// The JSON form of an entry: keys hora, nivel, etapa, mensagem, tecnico (left
// out when absent), in that order, all values strings, valid UTF-8 (invalid
// bytes become U+FFFD).
nlohmann::ordered_json evento_para_json(const Evento& evento);
void to_json(nlohmann::ordered_json& json, const Evento& evento);

// The compact JSON text of an entry, without a line end.
std::string linha_json(const Evento& evento);

// A stage word and the catalogue id of its label in the text journal. The
// journal labels its own stages (início, diagnóstico, reparo, validação, fim,
// extração); a job with stages of its own gives their table to the writer.
struct Etapa {
    std::string_view palavra;
    std::string_view id;
};

// The label that the text journal prints for a stage word, in the current
// language: the journal's own stages first, then `outras`; any other word is
// its own label.
std::string rotulo_da_etapa(std::string_view etapa, std::span<const Etapa> outras = {});

// The files where gravar_diario actually wrote.
struct ArquivosDiario {
    std::filesystem::path texto;
    std::filesystem::path jsonl;
};

// Writes the journal as readable text and as JSON lines, the stages of
// `outras` labelled as rotulo_da_etapa does. Each file is created
// new: when the path given is already taken by something the save did not make,
// the file gets the next free numbered name instead (see criar_arquivo_livre),
// so nothing is ever written over. Fails with the first system error; what was
// already written stays.
Resultado<ArquivosDiario, std::error_code> gravar_diario(std::span<const Evento> eventos,
                                                         const std::filesystem::path& texto,
                                                         const std::filesystem::path& jsonl,
                                                         std::span<const Etapa> outras = {});

}  // namespace nucleo
