#include "salvar_rascunho.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <limits>
#include <random>
#include <string>
#include <utility>

#include <nucleo/erro.hpp>
#include <nucleo/nomes.hpp>

namespace correio::tarefa {

namespace {

// Hidden, and named so a user who finds one after a crash knows what it was.
constexpr std::string_view PREFIXO_PASTA = ".quorix-salvando-";
constexpr size_t LETRAS_ALEATORIAS = 6;
// The lock of a working folder. It gets this name only once locked, so a
// folder whose lock file exists but is not locked has no save behind it.
constexpr const char* TRAVA = ".trava";
constexpr const char* TRAVA_NOVA = ".trava-nova";
// A working folder without a lock file is one being made this instant, or one
// left by a save killed in that instant (or by an older version): the latter
// is taken back only once it is surely no longer being made.
constexpr std::time_t SEM_TRAVA_ABANDONADA_APOS = 60 * 60;

constexpr int ABRIR_PASTA = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// A rename that fails rather than replace what is at the target. File systems
// without the flag fall back to a test and a plain rename.
int renomear_sem_substituir(int de_pasta, const char* de, int para_pasta, const char* para) {
    if (::renameat2(de_pasta, de, para_pasta, para, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    struct stat estado {};
    if (::fstatat(para_pasta, para, &estado, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::renameat(de_pasta, de, para_pasta, para);
}

// The entries of a folder, "." and ".." left out. The descriptor stays the caller's.
nucleo::Resultado<std::vector<std::string>, std::error_code> entradas(int pasta) {
    const int copia = ::dup(pasta);
    if (copia < 0) return nucleo::falha(nucleo::ultimo_erro());
    DIR* lista = ::fdopendir(copia);
    if (lista == nullptr) {
        const auto erro = nucleo::ultimo_erro();
        ::close(copia);
        return nucleo::falha(erro);
    }
    ::rewinddir(lista);
    std::vector<std::string> nomes;
    while (const dirent* entrada = ::readdir(lista)) {
        const std::string_view nome = entrada->d_name;
        if (nome != "." && nome != "..") nomes.emplace_back(nome);
    }
    ::closedir(lista);
    return nomes;
}

// Removes a file or a whole tree relative to its folder, following no link.
std::error_code remover_arvore(int pai, const std::string& nome) {
    if (::unlinkat(pai, nome.c_str(), 0) == 0 || errno == ENOENT) return {};
    if (errno != EISDIR && errno != EPERM) return nucleo::ultimo_erro();
    nucleo::Descritor pasta{::openat(pai, nome.c_str(), ABRIR_PASTA)};
    if (!pasta.aberto()) return nucleo::ultimo_erro();
    auto nomes = entradas(pasta.fd());
    if (!nomes) return nomes.erro();
    for (const auto& filho : *nomes) {
        if (auto erro = remover_arvore(pasta.fd(), filho)) return erro;
    }
    pasta.fechar();
    if (::unlinkat(pai, nome.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT) return nucleo::ultimo_erro();
    return {};
}

// Cuts the permissions of a tree to the limits, never widening any. A folder's
// own bits are cut after its entries, so it stays readable while they are.
std::error_code restringir_arvore(int pai, const std::string& nome, mode_t arquivo, mode_t pasta) {
    struct stat estado {};
    if (::fstatat(pai, nome.c_str(), &estado, AT_SYMLINK_NOFOLLOW) != 0) return nucleo::ultimo_erro();
    const mode_t atual = estado.st_mode & 07777;
    if (S_ISREG(estado.st_mode)) {
        if ((atual & ~arquivo) != 0 && ::fchmodat(pai, nome.c_str(), atual & arquivo, 0) != 0) {
            return nucleo::ultimo_erro();
        }
        return {};
    }
    if (!S_ISDIR(estado.st_mode)) return {};
    nucleo::Descritor descritor{::openat(pai, nome.c_str(), ABRIR_PASTA)};
    if (!descritor.aberto()) return nucleo::ultimo_erro();
    auto nomes = entradas(descritor.fd());
    if (!nomes) return nomes.erro();
    for (const auto& filho : *nomes) {
        if (auto erro = restringir_arvore(descritor.fd(), filho, arquivo, pasta)) return erro;
    }
    if ((atual & ~pasta) != 0 && ::fchmod(descritor.fd(), atual & pasta) != 0) return nucleo::ultimo_erro();
    return {};
}

std::string nome_aleatorio() {
    static constexpr std::string_view LETRAS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device fonte;
    std::string nome{PREFIXO_PASTA};
    for (size_t i = 0; i < LETRAS_ALEATORIAS; ++i) nome += LETRAS[fonte() % LETRAS.size()];
    return nome;
}

// Whether a working folder found in the output folder has no live save behind
// it. `trava` receives its lock, held until the folder is gone.
bool abandonada(int saida, const std::string& nome, nucleo::Descritor& trava) {
    struct stat estado {};
    if (::fstatat(saida, nome.c_str(), &estado, AT_SYMLINK_NOFOLLOW) != 0) return false;
    // Only this user's folders: another's is not ours to judge.
    if (!S_ISDIR(estado.st_mode) || estado.st_uid != ::geteuid()) return false;
    nucleo::Descritor pasta{::openat(saida, nome.c_str(), ABRIR_PASTA)};
    if (!pasta.aberto()) return false;
    trava = nucleo::Descritor{::openat(pasta.fd(), TRAVA, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY)};
    if (trava.aberto()) return ::flock(trava.fd(), LOCK_EX | LOCK_NB) == 0;
    return errno == ENOENT && std::time(nullptr) - estado.st_mtime > SEM_TRAVA_ABANDONADA_APOS;
}

size_t recolher_abandonadas(int saida) {
    auto nomes = entradas(saida);
    if (!nomes) return 0;
    size_t recolhidas = 0;
    for (const auto& nome : *nomes) {
        if (!nome.starts_with(PREFIXO_PASTA)) continue;
        nucleo::Descritor trava;
        if (abandonada(saida, nome, trava) && !remover_arvore(saida, nome)) ++recolhidas;
    }
    return recolhidas;
}

// The working folder's lock, made under another name and renamed once held.
std::error_code travar(int trabalho, nucleo::Descritor& trava) {
    trava = nucleo::Descritor{
        ::openat(trabalho, TRAVA_NOVA, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600)};
    if (!trava.aberto()) return nucleo::ultimo_erro();
    if (::flock(trava.fd(), LOCK_EX | LOCK_NB) != 0) return nucleo::ultimo_erro();
    if (::renameat(trabalho, TRAVA_NOVA, trabalho, TRAVA) != 0) return nucleo::ultimo_erro();
    return {};
}

// A path that reaches the folder through its descriptor. Without /proc the
// folder's own path serves, as before the descriptor was held.
std::filesystem::path caminho_do_descritor(int fd, const std::filesystem::path& reserva) {
    std::filesystem::path caminho = "/proc/self/fd/" + std::to_string(fd);
    struct stat pelo_proc {}, pelo_fd {};
    if (::stat(caminho.c_str(), &pelo_proc) == 0 && ::fstat(fd, &pelo_fd) == 0 && pelo_proc.st_ino == pelo_fd.st_ino &&
        pelo_proc.st_dev == pelo_fd.st_dev) {
        return caminho;
    }
    return reserva;
}

}  // namespace

mode_t modo_de_arquivo(mode_t original) { return (original & 0777) | S_IRUSR | S_IWUSR; }

mode_t modo_de_pasta(mode_t original) {
    const mode_t arquivo = modo_de_arquivo(original);
    return arquivo | ((arquivo & 0444) >> 2);
}

nucleo::Resultado<Rascunho, std::error_code> Rascunho::criar(const std::filesystem::path& pasta_saida, Opcoes opcoes) {
    Rascunho rascunho;
    rascunho.pasta_saida_ = pasta_saida;
    rascunho.opcoes_ = std::move(opcoes);
    if (::mkdir(pasta_saida.c_str(), modo_de_pasta(rascunho.opcoes_.modo)) != 0 && errno != EEXIST) {
        return nucleo::falha(nucleo::ultimo_erro());
    }
    rascunho.saida_ = nucleo::Descritor{::open(pasta_saida.c_str(), ABRIR_PASTA)};
    if (!rascunho.saida_.aberto()) {
        // A link to a file gives ENOTDIR before the link is looked at.
        struct stat estado {};
        if (errno == ENOTDIR && ::lstat(pasta_saida.c_str(), &estado) == 0 && S_ISLNK(estado.st_mode)) errno = ELOOP;
        return nucleo::falha(nucleo::ultimo_erro());
    }
    rascunho.recolhidas_ = recolher_abandonadas(rascunho.saida_.fd());

    for (;;) {
        std::string nome = nome_aleatorio();
        if (::mkdirat(rascunho.saida_.fd(), nome.c_str(), 0700) == 0) {
            rascunho.nome_ = std::move(nome);
            break;
        }
        if (errno != EEXIST) return nucleo::falha(nucleo::ultimo_erro());
    }
    // From here on the destructor removes the folder if a step fails.
    rascunho.trabalho_ = nucleo::Descritor{::openat(rascunho.saida_.fd(), rascunho.nome_.c_str(), ABRIR_PASTA)};
    if (!rascunho.trabalho_.aberto()) return nucleo::falha(nucleo::ultimo_erro());
    if (auto erro = travar(rascunho.trabalho_.fd(), rascunho.trava_)) return nucleo::falha(erro);
    rascunho.pasta_ = caminho_do_descritor(rascunho.trabalho_.fd(), pasta_saida / rascunho.nome_);
    return rascunho;
}

nucleo::Resultado<Rascunho, std::error_code> Rascunho::criar(const std::filesystem::path& pasta_saida) {
    return criar(pasta_saida, Opcoes{});
}

Rascunho::~Rascunho() {
    if (!saida_.aberto() || nome_.empty()) return;
    trabalho_.fechar();
    (void)remover_arvore(saida_.fd(), nome_);
}

nucleo::Resultado<std::filesystem::path, std::error_code> Rascunho::publicar(const std::filesystem::path& pronto,
                                                                             std::string_view base,
                                                                             std::string_view extensao) const {
    const Pronto um[] = {{pronto, extensao}};
    auto publicados = publicar_juntos(um, base);
    if (!publicados) return nucleo::falha(publicados.erro());
    return std::move(publicados->front());
}

nucleo::Resultado<std::vector<std::filesystem::path>, std::error_code> Rascunho::publicar_juntos(
    std::span<const Pronto> prontos, std::string_view base) const {
    if (opcoes_.fonte_perdida && opcoes_.fonte_perdida()) return nucleo::falha(nucleo::erro_do_sistema(EIO));
    const mode_t arquivo = modo_de_arquivo(opcoes_.modo);
    const mode_t pasta = modo_de_pasta(opcoes_.modo);
    std::vector<std::string> nomes;
    for (const auto& pronto : prontos) {
        // Only what the roads made in this working folder is moved.
        if (pronto.caminho.parent_path() != pasta_) return nucleo::falha(nucleo::erro_do_sistema(EXDEV));
        nomes.push_back(pronto.caminho.filename().string());
        if (auto erro = restringir_arvore(trabalho_.fd(), nomes.back(), arquivo, pasta)) return nucleo::falha(erro);
    }
    for (uint32_t numero = 1;; ++numero) {
        std::vector<std::string> finais;
        int erro = 0;
        for (size_t i = 0; i < prontos.size() && erro == 0; ++i) {
            std::string final = nucleo::nome_candidato(base, prontos[i].extensao, numero);
            if (renomear_sem_substituir(trabalho_.fd(), nomes[i].c_str(), saida_.fd(), final.c_str()) != 0) {
                erro = errno;
            } else {
                finais.push_back(std::move(final));
            }
        }
        if (erro == 0) {
            std::vector<std::filesystem::path> caminhos;
            for (const auto& final : finais) caminhos.push_back(pasta_saida_ / final);
            return caminhos;
        }
        // Taken back: none of the group stays under a number the others could not have.
        for (size_t i = 0; i < finais.size(); ++i) {
            ::renameat(saida_.fd(), finais[i].c_str(), trabalho_.fd(), nomes[i].c_str());
        }
        const bool ocupado = erro == EEXIST || erro == ENOTEMPTY;
        if (!ocupado || numero == std::numeric_limits<uint32_t>::max()) {
            return nucleo::falha(nucleo::erro_do_sistema(erro));
        }
    }
}

}  // namespace correio::tarefa
