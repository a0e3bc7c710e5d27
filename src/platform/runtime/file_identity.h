#pragma once
// Which file a name reaches: a file renamed over another takes its name but
// keeps an identity of its own.
#include <sys/stat.h>

#include <filesystem>
#include <optional>

namespace rt {

struct FileIdentity {
  dev_t dev = 0;
  ino_t ino = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The file the name reaches now, through links; nullopt when none does.
inline std::optional<FileIdentity> IdentityOf(const std::filesystem::path& name) {
  struct stat st = {};
  if (::stat(name.c_str(), &st) != 0) return std::nullopt;
  return FileIdentity{st.st_dev, st.st_ino};
}

}  // namespace rt
