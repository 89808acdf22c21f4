#include "server/app/HiddenPassword.h"

#include <cstring>
#include <string_view>

namespace lobbyd {
namespace {

// The password of postgresql://user:password@host/...: between the first
// ":" of the part before "@" and that "@", in the authority only.
void blankUriPassword(char* uri) {
  const std::string_view text(uri);
  for (std::string_view scheme : {"postgresql://", "postgres://"}) {
    if (!text.starts_with(scheme)) continue;
    const std::size_t start = scheme.size();
    const std::size_t end = text.find_first_of("/?#", start);
    const std::string_view authority = text.substr(start, end == std::string_view::npos ? end : end - start);
    const std::size_t at = authority.rfind('@');
    if (at == std::string_view::npos) return;
    const std::size_t colon = authority.substr(0, at).find(':');
    if (colon == std::string_view::npos) return;
    std::memset(uri + start + colon + 1, '*', at - colon - 1);
    return;
  }
}

}  // namespace

void BlankDatabasePassword(int argc, char** argv) {
  for (const std::string_view option : {std::string_view("--db"), std::string_view("--copy-to")}) {
    for (int i = 1; i < argc; ++i) {
      const std::string_view arg(argv[i]);
      if (arg == option && i + 1 < argc) {
        blankUriPassword(argv[++i]);
      } else if (arg.starts_with(option) && arg.size() > option.size() && arg[option.size()] == '=') {
        blankUriPassword(argv[i] + option.size() + 1);
      }
    }
  }
}

}  // namespace lobbyd
