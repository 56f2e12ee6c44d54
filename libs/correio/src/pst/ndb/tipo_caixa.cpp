/*
 * Decides whether a path should be read as mbox, looking at the content first and the name second.
 * A regular file that starts with the PST magic is refused whatever its name; failing that, only a
 * pst or ost extension, in either ASCII case, refuses it. A path that cannot be opened is
 * therefore judged by name alone.
 */
#include "correio/tipo_caixa.hpp"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "correio/bin/leitor.hpp"
#include "correio/pst/ndb/layout.hpp"

namespace correio {

namespace {

bool comeca_com_magica(const std::filesystem::path& caminho) {
    // Non-blocking open and a regular-file check: a FIFO or a device named like
    // a mailbox must not stall the caller; its name alone then decides.
    const int fd = ::open(caminho.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat dados {};
    std::byte buf[4];
    size_t lidos = 0;
    if (::fstat(fd, &dados) == 0 && S_ISREG(dados.st_mode)) {
        // read may return fewer bytes than asked, so the loop goes on until all four are in, the
        // file ends or a real error comes.
        while (lidos < sizeof buf) {
            const ssize_t n = ::read(fd, buf + lidos, sizeof buf - lidos);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            lidos += static_cast<size_t>(n);
        }
    }
    ::close(fd);
    return lidos == sizeof buf && bin::de_bytes<uint32_t>(buf) == pst::layout::MAGICA;
}

std::string extensao_minuscula(const std::filesystem::path& caminho) {
    std::string nome = caminho.filename().string();
    if (nome == "..") return {};
    auto ponto = nome.rfind('.');
    // A leading dot marks a hidden file, not an extension: ".pst" gives an empty string.
    if (ponto == std::string::npos || ponto == 0) return {};
    std::string ext = nome.substr(ponto + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return ext;
}

}  // namespace

bool e_mbox(const std::filesystem::path& caminho) {
    if (comeca_com_magica(caminho)) return false;
    std::string ext = extensao_minuscula(caminho);
    return !(ext == "pst" || ext == "ost");
}

}  // namespace correio
